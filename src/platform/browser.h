#pragma once
// The embedded web browser control: it records where it is sent and raises the events a
// browser raises. The page itself is drawn as a simple panel.
#include <functional>
#include <string>
#include <vector>

#include "platform/controls.h"

namespace plat {

class WebBrowser : public Control {
  public:
    explicit WebBrowser(std::string name = "WebBrowser");
    std::unique_ptr<Control> CloneHidden() const override;

    // Starts loading an address. Every navigation is kept, in order.
    void Navigate(const std::string& url);
    const std::string& LocationURL() const { return url_; }
    const std::vector<std::string>& Navigations() const { return navigations_; }

    std::function<void()> OnDownloadComplete;
    std::function<void(const std::string& url)> OnDocumentComplete;
    std::function<void(const std::string& url, int statusCode, bool& cancel)> OnNavigateError;
    // The document's context-menu event; the handler answers whether the menu may open.
    std::function<bool()> OnContextMenu;

  private:
    std::string url_;
    std::vector<std::string> navigations_;
};

}  // namespace plat
