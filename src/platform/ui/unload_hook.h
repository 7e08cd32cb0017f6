#pragma once
// Something placed on a form that must stop when the form unloads: the form keeps a list of these
// and calls each one from its Unload.
namespace plat {

class UnloadHook {
  public:
    virtual void FormUnloaded() = 0;

  protected:
    ~UnloadHook() = default;
};

}  // namespace plat
