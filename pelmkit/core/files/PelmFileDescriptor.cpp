#include "pelmkit/core/files/PelmFileDescriptor.h"

#include <unistd.h>

namespace pelm {

PelmFileDescriptor::~PelmFileDescriptor() {
    if (descriptor_ >= 0) {
        ::close(descriptor_);
    }
}

int PelmFileDescriptor::close() {
    const int result = ::close(descriptor_);
    descriptor_ = -1;
    return result;
}

}  // namespace pelm
