#pragma once

namespace pelm {

// Owns one open file descriptor, so that every early exit closes it.
class PelmFileDescriptor {
  public:
    explicit PelmFileDescriptor(int descriptor) : descriptor_(descriptor) {}
    ~PelmFileDescriptor();
    PelmFileDescriptor(const PelmFileDescriptor&) = delete;
    PelmFileDescriptor& operator=(const PelmFileDescriptor&) = delete;

    int get() const { return descriptor_; }
    bool isOpen() const { return descriptor_ >= 0; }
    // Closes now and reports close(2)'s result: on some file systems a failed write shows only
    // here.
    int close();

  private:
    int descriptor_;
};

}  // namespace pelm
