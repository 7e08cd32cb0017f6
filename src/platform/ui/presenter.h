#pragma once
// What shows the forms: nothing (headless) or a window system. The program asks the presenter
// to redraw when its forms change and to move or minimise windows; input comes back through the
// forms' dispatch functions.
#include <filesystem>

namespace plat {

class Form;

class Presenter {
  public:
    virtual ~Presenter() = default;
    // Called at every turn of the loop; redraws what changed and takes input.
    virtual void Pump() = 0;
    // Writes what the forms look like now into a PNG file; false when it cannot.
    virtual bool Screenshot(const std::filesystem::path& png) = 0;
    // The user asked the system to drag a window (the move command).
    virtual void BeginMove(Form& form) { (void)form; }
};

}  // namespace plat
