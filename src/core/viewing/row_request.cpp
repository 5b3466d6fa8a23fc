/*
 * Closes the photo file a partial decode kept open, unless taken.
 */
#include "core/viewing/row_request.h"

#include <unistd.h>

namespace lumika {

RowRequest::~RowRequest() {
  // takeFile leaves -1 here, so a handed-over file stays open.
  if (file >= 0) ::close(file);
}

}  // namespace lumika
