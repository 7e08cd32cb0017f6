// The Video4Linux2 camera: the device opened without blocking, asked for RGB24 near the capture
// size (libv4l2 converts whatever the device delivers), and read without blocking at each frame
// time; the newest picture is scaled to the capture size.
#include <fcntl.h>
#include <libv4l2.h>
#include <linux/videodev2.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include "video/vcapshow/camera.h"
#include "video/vcapshow/frame.h"

namespace vcapshow {
namespace {

// Pictures larger than this are not taken from a device.
constexpr uint32_t kMaxSide = 4096;
constexpr size_t kMaxImageBytes = size_t{64} << 20;
// Reads at one frame time at most: the newest of what has queued up.
constexpr int kMaxReadsPerGrab = 4;

bool IsCaptureDevice(int fd) {
    v4l2_capability cap{};
    if (::ioctl(fd, VIDIOC_QUERYCAP, &cap) != 0) return false;
    uint32_t caps = (cap.capabilities & V4L2_CAP_DEVICE_CAPS) ? cap.device_caps : cap.capabilities;
    return (caps & V4L2_CAP_VIDEO_CAPTURE) && (caps & (V4L2_CAP_STREAMING | V4L2_CAP_READWRITE));
}

CameraError ErrorOf(int err) {
    if (err == EBUSY) return CameraError::Busy;
    if (err == ENOENT || err == ENODEV || err == ENXIO || err == ENOTTY)
        return CameraError::NoCamera;
    return CameraError::Failed;
}

class V4l2Source : public CameraSource {
  public:
    ~V4l2Source() override {
        if (fd_ >= 0) v4l2_close(fd_);
    }

    // Takes over an opened capture device; the reason when it cannot deliver pictures.
    CameraError Start(int rawFd) {
        fd_ = v4l2_fd_open(rawFd, 0);
        if (fd_ < 0) {
            ::close(rawFd);
            return CameraError::Failed;
        }
        v4l2_format fmt{};
        fmt.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        fmt.fmt.pix.width = kFrameWidth;
        fmt.fmt.pix.height = kFrameHeight;
        fmt.fmt.pix.pixelformat = V4L2_PIX_FMT_RGB24;
        fmt.fmt.pix.field = V4L2_FIELD_ANY;
        if (v4l2_ioctl(fd_, VIDIOC_S_FMT, &fmt) != 0) return ErrorOf(errno);
        const v4l2_pix_format& pix = fmt.fmt.pix;
        if (pix.pixelformat != V4L2_PIX_FMT_RGB24 || pix.width == 0 || pix.height == 0 ||
            pix.width > kMaxSide || pix.height > kMaxSide) {
            return CameraError::Failed;
        }
        width_ = static_cast<int>(pix.width);
        height_ = static_cast<int>(pix.height);
        stride_ = std::max<size_t>(pix.bytesperline, size_t{pix.width} * 3);
        size_t size = std::max<size_t>(pix.sizeimage, stride_ * pix.height);
        if (size > kMaxImageBytes) return CameraError::Failed;
        image_.resize(size);
        // Fifteen pictures a second where the device can be told; it is not an error otherwise.
        v4l2_streamparm parm{};
        parm.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        parm.parm.capture.timeperframe.numerator = 1;
        parm.parm.capture.timeperframe.denominator = kFramesPerSecond;
        v4l2_ioctl(fd_, VIDIOC_S_PARM, &parm);
        // The first read starts the stream; a device in use says so here.
        ReadNewest();
        if (failed_) return ErrorOf(lastErrno_);
        return CameraError::None;
    }

    bool Grab(std::span<uint8_t> frame) override {
        if (failed_) return false;
        ReadNewest();
        if (failed_ || !fresh_) return false;
        fresh_ = false;
        ScaleIntoFrame(image_, width_, height_, stride_, frame);
        return true;
    }

    bool Failed() const override { return failed_; }

  private:
    // Reads what the device has without waiting; true when a picture arrived.
    bool ReadNewest() {
        bool got = false;
        for (int i = 0; i < kMaxReadsPerGrab; ++i) {
            ssize_t n = v4l2_read(fd_, image_.data(), image_.size());
            if (n > 0) {
                got = true;
                fresh_ = true;
                continue;
            }
            if (n < 0 && (errno == EAGAIN || errno == EINTR)) break;
            lastErrno_ = n < 0 ? errno : EIO;
            failed_ = true;
            break;
        }
        return got;
    }

    int fd_ = -1;
    int width_ = 0, height_ = 0;
    size_t stride_ = 0;
    std::vector<uint8_t> image_;
    bool fresh_ = false;
    bool failed_ = false;
    int lastErrno_ = 0;
};

// The capture devices under /dev in number order.
std::vector<std::string> DeviceNodes() {
    std::vector<std::pair<int, std::string>> found;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev", ec)) {
        std::string name = entry.path().filename().string();
        if (name.rfind("video", 0) != 0 || name.size() == 5 || name.size() > 8) continue;
        std::string digits = name.substr(5);
        if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        found.emplace_back(std::stoi(digits), entry.path().string());
    }
    std::sort(found.begin(), found.end());
    std::vector<std::string> out;
    for (auto& f : found)
        out.push_back(std::move(f.second));
    return out;
}

std::unique_ptr<CameraSource> OpenPath(const std::string& path, CameraError& error) {
    int fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = ErrorOf(errno);
        return nullptr;
    }
    if (!IsCaptureDevice(fd)) {
        ::close(fd);
        error = CameraError::NoCamera;
        return nullptr;
    }
    auto source = std::make_unique<V4l2Source>();
    error = source->Start(fd);
    if (error != CameraError::None) return nullptr;
    return source;
}

}  // namespace

std::unique_ptr<CameraSource> OpenV4l2Camera(const std::string& path, CameraError& error) {
    if (!path.empty()) return OpenPath(path, error);
    // The first device that captures; a busy one is remembered in case no other can be had.
    error = CameraError::NoCamera;
    bool busy = false;
    for (const std::string& node : DeviceNodes()) {
        CameraError e = CameraError::None;
        if (auto source = OpenPath(node, e)) {
            error = CameraError::None;
            return source;
        }
        busy = busy || e == CameraError::Busy;
    }
    error = busy ? CameraError::Busy : CameraError::NoCamera;
    return nullptr;
}

}  // namespace vcapshow
