#pragma once
// One running program as the platform sees it: its loop, command line, program folder, screen,
// message boxes, trace, forms, picture loading, name look-ups, downloads, window registry and
// its end.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/core/loop.h"

namespace plat {

// Of the layers above: the forms and pictures (platform/ui), the name look-ups and downloads
// (platform/net), the sound output (platform/sound).
class Form;
class WindowRegistry;
class Presenter;
class Sound;
class NameResolver;
struct HttpFetchOptions;
struct Bitmap;

// Decodes the first frame of a GIF into a bitmap; nullopt when the bytes are not a usable GIF.
using GifDecoder = std::function<std::optional<Bitmap>(std::span<const uint8_t>)>;

struct AppConfig {
    std::string commandLine;
    std::filesystem::path programFolder;  // the executable's folder unless overridden
    std::filesystem::path tracePath;      // empty: no trace file
    // Whether the trace lines are also kept in memory for TraceLines(): tests read them there;
    // the real program writes them to its trace file only, so that a long session does not grow.
    bool keepTraceLines = true;
    bool headless = true;
    int screenWidthPx = 1280;
    int screenHeightPx = 1024;
    // Whether TABLECLIENT_SCREEN set the size: otherwise a display's own size takes its place.
    bool screenSizeSet = false;
    // The name of the single-instance lock in the registry's folder: copies that share it are
    // one program, of which only one may run.
    std::string instanceLockName = "instance";
    // The camera of the video control: "" the first Video4Linux2 capture device, "pattern" a
    // moving test pattern, "none" no camera, anything else a device path.
    std::string camera = "none";
    // When set, the video server's port in place of the one the program sets; 0: there is no
    // video server, and every log-in to one fails.
    std::optional<int> videoPort;
    // The descriptors open at the start beyond the standard three (a launcher's): the open-file
    // limit must hold them besides the table's own.
    uint64_t descriptorsOpenAtStart = 0;
};

// Reads the configuration from the process environment: TABLECLIENT_HOME, TABLECLIENT_TRACE,
// TABLECLIENT_HEADLESS, TABLECLIENT_SCREEN, TABLECLIENT_CAMERA, TABLECLIENT_VIDEO_PORT, DISPLAY.
AppConfig ConfigFromEnvironment(const std::filesystem::path& executable, std::string commandLine);
// The folder of the window registry and the single-instance lock: TABLECLIENT_RUNTIME, else
// XDG_RUNTIME_DIR/tableclient, else /tmp/tableclient-UID.
std::filesystem::path RuntimeDirFromEnvironment();

class App {
  public:
    App(EventLoop& loop, WindowRegistry& registry, AppConfig config);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    EventLoop& Loop() const { return *loop_; }
    WindowRegistry& Registry() const { return *registry_; }
    const AppConfig& Config() const { return config_; }

    const std::string& CommandLine() const { return config_.commandLine; }
    const std::filesystem::path& ProgramFolder() const { return config_.programFolder; }
    // The program folder as the program spells paths: no trailing separator.
    std::string ProgramPath() const;
    int ScreenWidthTwips() const { return config_.screenWidthPx * 15; }
    int ScreenHeightTwips() const { return config_.screenHeightPx * 15; }
    bool Headless() const { return config_.headless; }
    // What the display says before the program starts (the app is made before the display is
    // opened, so that a loss of it while it opens ends the app): there is none, and the program
    // runs headless; or the screen's size.
    void SetHeadless() { config_.headless = true; }
    void SetScreenSize(int widthPx, int heightPx) {
        config_.screenWidthPx = widthPx;
        config_.screenHeightPx = heightPx;
    }

    // The system version the program is told: Windows NT 6.1.
    int OsPlatformId() const { return 2; }
    int OsMajorVersion() const { return 6; }
    int OsMinorVersion() const { return 1; }

    // The single-instance lock: taken by this copy (it keeps it until the end), held by
    // another copy that runs, or impossible to take.
    enum class InstanceLock { Taken, HeldByAnotherCopy, CannotBeTaken };
    // Takes the lock, once; when it cannot be taken, `fault` says why.
    InstanceLock TakeInstanceLock(std::string& fault);

    // A modal message box with an OK button. Headless, it is written to the trace and answered
    // at once; with a presenter, the presenter shows it.
    void MessageBox(const std::string& text, const std::string& title);
    void SetMessageBoxUi(std::function<void(const std::string&, const std::string&)> ui) {
        messageBoxUi_ = std::move(ui);
    }

    // One line per outwardly visible effect that has no other witness.
    void Trace(const std::string& line);
    const std::vector<std::string>& TraceLines() const { return traceLines_; }
    // Drops the lines kept so far (a long test run that reads none of them).
    void ForgetTraceLines() { traceLines_.clear(); }

    // Ends the program: the single-instance lock is freed and the end written to the trace, every
    // timer, socket watch and window of the program is dropped and the current handler is
    // unwound (ProgramEnded). Under the real clock the loop then quits.
    [[noreturn]] void End(int code, const std::string& reason);
    bool Ended() const { return ended_; }
    int ExitCode() const { return exitCode_; }
    const std::string& EndReason() const { return endReason_; }
    // Called once when the program ends, before unwinding (closing sockets and the like).
    void AddEndHook(std::function<void()> hook) { endHooks_.push_back(std::move(hook)); }

    // Forms of the program, in the order they were made.
    const std::vector<Form*>& Forms() const { return forms_; }
    void AddForm(Form& f);
    void RemoveForm(Form& f);
    // A stacking value in front of (or behind) every window so far.
    int64_t NextStacking(bool front) { return front ? ++frontStack_ : --backStack_; }
    // The window that holds the keyboard (the active window): keys typed go to it. nullptr when
    // none of the program's windows holds it. The forms keep it (Form::Activate).
    Form* ActiveForm() const { return activeForm_; }
    void SetActiveForm(Form* f) { activeForm_ = f; }

    // The decoder of GIF pictures that LoadPicture (platform/ui/picture.h) uses.
    void SetGifDecoder(GifDecoder decoder) { gifDecoder_ = std::move(decoder); }
    const GifDecoder& GetGifDecoder() const { return gifDecoder_; }

    // The presenter showing the forms, if any.
    Presenter* GetPresenter() const { return presenter_; }
    void SetPresenter(Presenter* p) { presenter_ = p; }

    // Host names: the system's resolver until another is set (a test's table).
    NameResolver& Resolver() const { return *resolver_; }
    void SetResolver(std::unique_ptr<NameResolver> resolver);

    // How the program's downloads run (the browsers' pages, the animated pictures).
    const HttpFetchOptions& DownloadOptions() const { return *downloadOptions_; }
    void SetDownloadOptions(HttpFetchOptions options);

    // The program that opens a web address the desktop's way (ShellOpen); empty when the desktop
    // has none.
    const std::string& DesktopOpener() const { return desktopOpener_; }
    void SetDesktopOpener(std::string opener) { desktopOpener_ = std::move(opener); }

    // The sound output: a recording one that writes to the trace until another is set.
    Sound& GetSound() const { return *sound_; }
    void SetSound(std::unique_ptr<Sound> sound);

  private:
    EventLoop* loop_;
    WindowRegistry* registry_;
    AppConfig config_;
    std::function<void(const std::string&, const std::string&)> messageBoxUi_;
    std::vector<std::string> traceLines_;
    bool ended_ = false;
    int exitCode_ = 0;
    std::string endReason_;
    std::vector<std::function<void()>> endHooks_;
    std::vector<Form*> forms_;
    Form* activeForm_ = nullptr;
    GifDecoder gifDecoder_;
    Presenter* presenter_ = nullptr;
    std::unique_ptr<NameResolver> resolver_;
    std::unique_ptr<HttpFetchOptions> downloadOptions_;
    std::string desktopOpener_ = "xdg-open";
    std::unique_ptr<Sound> sound_;
    int instanceLockFd_ = -1;
    int64_t frontStack_ = 0;
    int64_t backStack_ = 0;
};

}  // namespace plat
