// The reader's second way to close: the image and both buffers go, whatever
// the library answers.
#include <mth_image_file.h>

void MthImageFile::Release() {
  if (image_) ILclose(image_);
  image_ = nullptr;
  colour_.reset();
  depth_.reset();
}
