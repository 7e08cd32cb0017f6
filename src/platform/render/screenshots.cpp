#include "platform/render/screenshots.h"

#include <unistd.h>

#include <fstream>
#include <sstream>

#include "platform/core/text.h"
#include "platform/render/png.h"

namespace plat::render {

bool Screenshots::Window(const Form& form, const std::filesystem::path& png) {
    Bitmap frame = compositor_->ComposeForm(form);
    return WritePng(frame, png);
}

bool Screenshots::MainWindow(const std::filesystem::path& png) {
    for (const Form* f : app_->Forms()) {
        if (f->Loaded() && f->Visible()) return Window(*f, png);
    }
    return false;
}

bool Screenshots::Screen(const std::filesystem::path& png) {
    const AppConfig& c = app_->Config();
    return WritePng(compositor_->ComposeScreen(*app_, c.screenWidthPx, c.screenHeightPx), png);
}

std::filesystem::path Screenshots::Resolve(const std::string& path) const {
    std::filesystem::path p(path);
    return p.is_absolute() ? p : app_->ProgramFolder() / p;
}

bool Screenshots::Carry(const std::string& raw) {
    std::string line = raw;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    line = Trim(line);
    if (line.empty()) return false;
    bool ok = false;
    std::string target;
    if (line.rfind("screen ", 0) == 0) {
        target = Trim(line.substr(7));
        ok = !target.empty() && Screen(Resolve(target));
    } else if (line.rfind("window ", 0) == 0) {
        std::istringstream in(line.substr(7));
        std::string name;
        in >> name;
        std::getline(in, target);
        target = Trim(target);
        const Form* form = nullptr;
        for (const Form* f : app_->Forms())
            if (f->Name() == name && f->Loaded()) form = f;
        ok = form && !target.empty() && Window(*form, Resolve(target));
    } else {
        target = line;
        ok = MainWindow(Resolve(target));
    }
    app_->Trace(std::string(ok ? "screenshot " : "screenshot failed ") + target);
    return ok;
}

void Screenshots::Poll() {
    // A picture is taken between handlers, never inside one that sleeps: it shows what the
    // handlers have made of the input that came before the request.
    if (app_->Loop().Blocked()) return;
    int64_t now = app_->Loop().Now();
    if (lastPoll_ >= 0 && now - lastPoll_ < kScreenshotPollMs) return;
    lastPoll_ = now;
    std::filesystem::path request = app_->ProgramFolder() / kScreenshotRequestFile;
    std::error_code ec;
    // Only a regular file asks for pictures: a named pipe would hold the window up until someone
    // wrote into it. Whatever else stands there is left alone.
    if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(request, ec))) return;
    // Claim the request by renaming it, so that a request written meanwhile is not lost.
    std::filesystem::path taken = request;
    taken += ".taken";
    std::filesystem::rename(request, taken, ec);
    if (ec) return;
    // Something else put there in the meantime is dropped unread.
    if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(taken, ec))) {
        ::unlink(taken.c_str());
        return;
    }
    std::ifstream in(taken, std::ios::binary);
    std::string line;
    std::vector<std::string> lines;
    while (std::getline(in, line))
        lines.push_back(line);
    in.close();
    std::filesystem::remove(taken, ec);
    for (const std::string& l : lines)
        Carry(l);
}

}  // namespace plat::render
