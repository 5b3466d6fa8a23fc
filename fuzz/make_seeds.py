#!/usr/bin/env python3
"""Writes the seed inputs of the fuzz targets into fuzz/corpus/<target>/ (seed-* files).

Small valid files of each kind, so that a fuzzer starts past the magic numbers: ZIP archives
(made with `zip` and Python's zipfile), BMP files (made with ImageMagick's `convert`), and the
line files, desktop entries, side files and JPEG files with Exif blocks built here byte by
byte. Run it again after changing it; the files found by fuzzing stay as they are.
"""
import io
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import zipfile

CORPUS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")


def put(target, name, data):
    folder = os.path.join(CORPUS, target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "seed-" + name), "wb") as f:
        f.write(data)


def crlf(lines, encoding="cp932", bom=False):
    text = "".join(line + "\r\n" for line in lines).encode(encoding)
    return (b"\xef\xbb\xbf" if bom else b"") + text


def tiny_jpeg(work):
    path = os.path.join(work, "tiny.jpg")
    subprocess.run(["convert", "-size", "8x8", "gradient:red-blue", "-strip", path], check=True)
    with open(path, "rb") as f:
        return f.read()


# --- ZIP archives -------------------------------------------------------------------------


def zip_seeds(work):
    jpeg = tiny_jpeg(work)
    # Member names in CP932 without the UTF-8 flag, as Japanese Windows stores them: files
    # named with the CP932 bytes on disk, archived by Info-ZIP in the C locale.
    tree = os.path.join(work, "cp932")
    names = ["写真".encode("cp932"), "写真".encode("cp932") + b"/" + "夏休み".encode("cp932")]
    for folder in names:
        os.makedirs(os.path.join(tree.encode(), folder), exist_ok=True)
    for folder, leaf in [(names[0], "表紙.jpg"), (names[1], "海ソ.JPG")]:
        with open(os.path.join(tree.encode(), folder, leaf.encode("cp932")), "wb") as f:
            f.write(jpeg)
    out = os.path.join(work, "cp932.zip")
    env = dict(os.environ, LC_ALL="C")
    subprocess.run(["zip", "-q", "-r", "-X", out, "."], cwd=tree, check=True, env=env)
    with open(out, "rb") as f:
        put("zip_list_fuzz", "cp932-names-subfolders.zip", f.read())

    # UTF-8 names with the flag set (zipfile sets it for names beyond ASCII), one member
    # stored and one deflated, a folder entry.
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, "w") as z:
        z.writestr(zipfile.ZipInfo("旅行/"), b"")
        z.writestr("旅行/2024/富士山.jpg", jpeg, compress_type=zipfile.ZIP_STORED)
        z.writestr("旅行/2024/メモ.txt", "晴れ\r\n" * 20, compress_type=zipfile.ZIP_DEFLATED)
        z.writestr("top.jpg", jpeg, compress_type=zipfile.ZIP_DEFLATED)
    put("zip_list_fuzz", "utf8-flag-names.zip", buffer.getvalue())

    # ASCII names, one deflated member, an archive comment.
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("a/b/c.jpg", jpeg)
        z.comment = b"comment"
    put("zip_list_fuzz", "ascii-deflated-comment.zip", buffer.getvalue())


# --- BMP files ----------------------------------------------------------------------------


def bmp_seeds(work):
    # 7x5 pixels, rows of odd length; random colours so that a palette needs 8 bits.
    src = os.path.join(work, "src.png")
    subprocess.run(["convert", "-size", "7x5", "xc:gray", "-seed", "7", "+noise", "Random", src],
                   check=True)
    kinds = {
        "24bit.bmp": ["-type", "TrueColor", "BMP3:{}"],
        "8bit-palette.bmp": ["-type", "Palette", "-compress", "None", "BMP3:{}"],
        "4bit-palette.bmp": ["-colors", "8", "-type", "Palette", "-depth", "4", "BMP3:{}"],
        "1bit.bmp": ["-monochrome", "BMP3:{}"],
        "rle8.bmp": ["-type", "Palette", "-compress", "RLE", "BMP3:{}"],
        "os2-core-header.bmp": ["-type", "Palette", "BMP2:{}"],
        "32bit-alpha-v5.bmp": ["-alpha", "set", "-type", "TrueColorAlpha", "BMP:{}"],
        "16bit-rgb565.bmp": ["-define", "bmp:subtype=RGB565", "BMP:{}"],
    }
    for name, args in kinds.items():
        out = os.path.join(work, name)
        subprocess.run(["convert", src] + [a.format(out) for a in args], check=True)
        with open(out, "rb") as f:
            put("bmp_reader_fuzz", name, f.read())
    # A top-down picture: the 24-bit one with its height negated.
    with open(os.path.join(work, "24bit.bmp"), "rb") as f:
        data = bytearray(f.read())
    height = struct.unpack_from("<i", data, 22)[0]
    struct.pack_into("<i", data, 22, -height)
    put("bmp_reader_fuzz", "24bit-top-down.bmp", bytes(data))


def own_thumbnail(top_down=False):
    width, height = 80, 60
    row = bytes((x * 3) & 0xFF for x in range(width * 3))
    pixels = b"".join(bytes((b + y * 4) & 0xFF for b in row) for y in range(height))
    header = b"BM" + struct.pack("<IHHI", 54 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, -height if top_down else height, 1, 24, 0,
                       len(pixels), 2835, 2835, 0, 0)
    return header + info + pixels


def cache_bmp_seeds(work):
    put("cache_bmp_fuzz", "own-80x60.bmp", own_thumbnail())
    put("cache_bmp_fuzz", "own-80x60-top-down.bmp", own_thumbnail(top_down=True))
    src = os.path.join(work, "thumb.png")
    subprocess.run(["convert", "-size", "80x60", "gradient:white-black", src], check=True)
    for name, args in {"palette-80x60.bmp": ["-type", "Palette", "-colors", "16", "BMP3:{}"],
                       "rle8-80x60.bmp": ["-type", "Palette", "-colors", "16", "-compress",
                                          "RLE", "BMP3:{}"]}.items():
        out = os.path.join(work, name)
        subprocess.run(["convert", src] + [a.format(out) for a in args], check=True)
        with open(out, "rb") as f:
            put("cache_bmp_fuzz", name, f.read())


# --- Line files ---------------------------------------------------------------------------

SPLIT = b"\xff\xfe\xfd"  # between the three favorites files in one input


def favorites_seeds():
    folders = ["旅行", "旅行\\2024", "家族"]
    keys = ["旅行\\富士山.jpg", "旅行\\2024\\海.jpg", "家族\\誕生日.JPG", "表紙.jpg"]
    sources = ["/home/user/写真/富士山.jpg", "/home/user/写真/2024/海.jpg",
               "/media/card/DCIM/100/P_0001.JPG", "/home/user/表紙.jpg"]
    put("favorites_fuzz", "sound.dat", SPLIT.join([crlf(folders), crlf(keys), crlf(sources)]))
    # One source line short (an interrupted change), a repeated key with another source, a
    # key without a name, a folder missing from the folders file.
    put("favorites_fuzz", "damaged.dat",
        SPLIT.join([crlf(folders[:1]),
                    crlf(keys + ["旅行\\富士山.jpg", "旅行\\", "遠い\\山.jpg"]),
                    crlf(sources + ["/home/user/別の/富士山.jpg", "/x.jpg"])]))
    # UTF-8 with the byte-order mark (a name without a CP932 form), LF line ends in one file.
    put("favorites_fuzz", "utf8-bom.dat",
        SPLIT.join([crlf(["①Ⅻ😀"], "utf-8", True),
                    "😀\\a.jpg\nb.jpg\n".encode(),
                    crlf(["/p/a.jpg", "/p/b.jpg"], "utf-8", True)]))


def lmk_lines(comment, zoomed, factor="2.5"):
    return [" ", comment, "1", "1" if zoomed else "0", factor, "120", "-1", "10", "300", "0",
            "2", "3", "", ""]


def lmk_seeds():
    put("lmk_file_fuzz", "zoomed.lmk", crlf(lmk_lines("富士山の朝", True)))
    put("lmk_file_fuzz", "plain.lmk", crlf(lmk_lines("", False, "")))
    put("lmk_file_fuzz", "long-comment.lmk", crlf(lmk_lines("長いコメント" * 30, False)))
    put("lmk_file_fuzz", "utf8-bom-lf.lmk",
        b"\xef\xbb\xbf" + "\n".join(lmk_lines("😀 comment", True, "1e3")).encode())
    put("lmk_file_fuzz", "ten-lines.lmk", crlf(lmk_lines("a", False)[:10]))


def small_file_seeds():
    for name, lines in {"right.dat": ["100", "1"], "left.dat": ["100", "255"],
                        "spaces.dat": ["100", " 2\t"], "one-line.dat": ["100"]}.items():
        put("rotation_side_file_fuzz", name, crlf(lines))
    put("extra_settings_fuzz", "on.dat", crlf(["1"]))
    put("extra_settings_fuzz", "off-more-lines.dat", crlf(["0", "1", "x"]))
    put("extra_settings_fuzz", "utf8-bom.dat", b"\xef\xbb\xbf1\n")
    entries = {
        "viewer.desktop": "[Desktop Entry]\nType=Application\nName=Viewer\nName[ja]=ビューア\n"
                          "Exec=viewer --open %f\nIcon=viewer\n\n[Desktop Action new]\n"
                          "Name=New\nExec=viewer --new\n",
        "escapes.desktop": "# comment\n[Desktop Entry]\r\nName[ja_JP]=画像\\s編集\r\n"
                           "Type = Application \r\nExec=\"/opt/my app/edit\" \\\\%F\\n\r\n"
                           "NoDisplay=true\r\n",
        "hidden-link.desktop": "[Desktop Entry]\nType=Link\nURL=https://example.org\n"
                               "Hidden=true\n",
        "other-group-first.desktop": "[Other]\nExec=x\n[Desktop Entry]\nType=Application\n",
    }
    for name, text in entries.items():
        put("desktop_entry_fuzz", name, text.encode())


# --- JPEG files with Exif blocks ----------------------------------------------------------


def exif_block(big_endian, orientation=6, width=640, height=480, pixel_short=False):
    e = ">" if big_endian else "<"
    # IFD0 at 8: Orientation, ExifIFD pointer; the Exif IFD after it.
    ifd0 = [(0x0112, 3, 1, struct.pack(e + "HH", orientation, 0)),
            (0x8769, 4, 1, None)]
    ifd0_size = 2 + 12 * len(ifd0) + 4
    exif_at = 8 + ifd0_size
    date = b"2024:07:01 10:20:30\0"
    exif = [(0x9003, 2, len(date), None),
            (0xA002, 3 if pixel_short else 4, 1,
             struct.pack(e + "HH", width, 0) if pixel_short else struct.pack(e + "I", width)),
            (0xA003, 4, 1, struct.pack(e + "I", height))]
    exif_size = 2 + 12 * len(exif) + 4
    date_at = exif_at + exif_size
    out = bytearray(b"II*\0" if not big_endian else b"MM\0*")
    out += struct.pack(e + "I", 8)
    out += struct.pack(e + "H", len(ifd0))
    for tag, typ, count, value in ifd0:
        out += struct.pack(e + "HHI", tag, typ, count)
        out += value if value is not None else struct.pack(e + "I", exif_at)
    out += struct.pack(e + "I", 0)
    out += struct.pack(e + "H", len(exif))
    for tag, typ, count, value in exif:
        out += struct.pack(e + "HHI", tag, typ, count)
        out += value if value is not None else struct.pack(e + "I", date_at)
    out += struct.pack(e + "I", 0)
    out += date
    return bytes(out)


def app1(block):
    body = b"Exif\0\0" + block
    return b"\xff\xe1" + struct.pack(">H", len(body) + 2) + body


def saved_header_seeds(work):
    jpeg = tiny_jpeg(work)
    body = jpeg[2:]  # after FF D8
    size = struct.pack("<HH", 639, 479)  # the saved size, read from the last four bytes
    put("saved_jpeg_header_fuzz", "exif-little.jpg",
        b"\xff\xd8" + app1(exif_block(False)) + body + size)
    put("saved_jpeg_header_fuzz", "exif-big-short-width.jpg",
        b"\xff\xd8" + app1(exif_block(True, 8, pixel_short=True)) + body + size)
    jfif = b"\xff\xe0\x00\x10JFIF\0\x01\x01\0\0\x01\0\x01\0\0"
    put("saved_jpeg_header_fuzz", "jfif-then-exif.jpg",
        b"\xff\xd8" + jfif + app1(exif_block(False, 3)) + body + size)
    # A photo as a camera tool writes it, the orientation set by exiftool.
    path = os.path.join(work, "tool.jpg")
    subprocess.run(["convert", "-size", "12x9", "gradient:green-white", path], check=True)
    if shutil.which("exiftool"):
        subprocess.run(["exiftool", "-q", "-overwrite_original", "-n", "-Orientation=6",
                        "-ExifImageWidth=12", "-ExifImageHeight=9",
                        "-DateTimeOriginal=2024:01:02 03:04:05", path], check=True)
        with open(path, "rb") as f:
            put("saved_jpeg_header_fuzz", "exiftool.jpg", f.read() + size)


def main():
    for tool in ("convert", "zip"):
        if not shutil.which(tool):
            sys.exit(f"{tool} is needed (ImageMagick, zip)")
    with tempfile.TemporaryDirectory() as work:
        zip_seeds(work)
        bmp_seeds(work)
        cache_bmp_seeds(work)
        favorites_seeds()
        lmk_seeds()
        small_file_seeds()
        saved_header_seeds(work)


if __name__ == "__main__":
    main()
