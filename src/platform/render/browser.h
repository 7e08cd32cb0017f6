#pragma once
// The embedded web browser control: it records where it is sent, fetches http:// and https://
// addresses, and raises the events a browser raises (DownloadComplete, then DocumentComplete for
// a page that arrived; NavigateError, then the error page's DownloadComplete and DocumentComplete
// for one that did not). An HTML page is laid out (render/web_page.h) and its pictures fetched;
// the compositor draws it. A page that cannot be laid out shows blank, as the error page does.
// Links are not followed and scripts do not run. A right click on the page asks the document's
// context-menu handler first.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/controls.h"
#include "platform/net/http_fetch.h"
#include "platform/core/lifetime.h"

namespace plat {

class HttpFetch;
namespace render {
class TextPainter;
class WebPage;
}  // namespace render

// A document the browser holds. Only HTML documents are handed out through Document().
class WebDocument {
  public:
    WebDocument(std::string url, std::vector<uint8_t> body, bool html)
        : url_(std::move(url)), body_(std::move(body)), html_(html) {}
    const std::string& Url() const { return url_; }
    const std::vector<uint8_t>& Body() const { return body_; }
    bool Html() const { return html_; }
    // The text between <title> and </title>, empty when there is none.
    std::string Title() const;

    // The document's context-menu event: the handler answers whether the menu may open.
    std::function<bool()> oncontextmenu;

  private:
    std::string url_;
    std::vector<uint8_t> body_;
    bool html_;
};

// The status code a failed navigation reports when no HTTP status arrived.
constexpr int kNavigateErrorNoResponse = -2146697211;  // the resource was not found
// The address of the page shown after a failed navigation.
constexpr const char* kNavigateErrorPage = "res://navcancl.htm";

class WebBrowser : public Control {
  public:
    explicit WebBrowser(std::string name = "WebBrowser");
    ~WebBrowser() override;
    std::unique_ptr<Control> CloneHidden() const override;

    // Starts loading an address; a navigation still under way is dropped. Every navigation is
    // kept, in order. The events follow from the loop, never inside Navigate.
    void Navigate(const std::string& url);
    const std::string& LocationURL() const { return url_; }
    const std::vector<std::string>& Navigations() const { return navigations_; }
    bool Busy() const { return fetch_ != nullptr; }

    // The current HTML document; nullptr while the browser holds none (nothing loaded yet, or
    // a document that is not HTML).
    std::shared_ptr<WebDocument> Document() const;

    // A right click on the page: the document's context-menu handler decides; true when the
    // menu opened.
    bool ContextMenu();
    int ContextMenusOpened() const { return menusOpened_; }

    // The laid-out page of the current document; nullptr while there is none to show.
    render::WebPage* Page() const { return page_.get(); }
    // Picture downloads of the page still under way.
    size_t PicturesLoading() const { return pictureFetches_.size(); }

    std::function<void()> OnDownloadComplete;
    std::function<void(const std::string& url)> OnDocumentComplete;
    std::function<void(const std::string& url, int statusCode, bool& cancel)> OnNavigateError;

  private:
    void Arrived(const std::string& url, bool ok, int status, std::vector<uint8_t> body);
    void Complete(std::shared_ptr<WebDocument> doc);
    void ShowPage(const WebDocument& doc);
    void PictureArrived(const std::string& url, HttpResponse response);

    std::string url_;
    std::vector<std::string> navigations_;
    std::unique_ptr<HttpFetch> fetch_;
    std::shared_ptr<WebDocument> document_;
    std::unique_ptr<render::TextPainter> text_;  // made for the first page
    std::unique_ptr<render::WebPage> page_;
    std::vector<std::unique_ptr<HttpFetch>> pictureFetches_;
    int menusOpened_ = 0;
    uint64_t navigation_ = 0;  // a fetch result for an older navigation is dropped
    Lifetime lifetime_;
};

}  // namespace plat
