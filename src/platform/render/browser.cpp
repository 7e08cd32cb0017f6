/*
 * Loads one page at a time and reports its progress through events. Navigate starts a download,
 * Arrived turns its result into a document or an error page, and Complete installs that document,
 * has ShowPage parse it and fetch its pictures, and then raises the completion events. The
 * navigation counter ties each result to the request that asked for it, so late results of an
 * earlier one are dropped. Until a new document is installed, the previous one stays in place.
 */
#include "platform/render/browser.h"

#include <algorithm>
#include <cctype>

#include "platform/core/app.h"
#include "platform/net/http_fetch.h"
#include "platform/render/text_painter.h"
#include "platform/render/web_page.h"
#include "platform/ui/form.h"

namespace plat {
namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    // The characters pass as unsigned char because tolower is undefined for negative values, which
    // bytes from 0x80 up would be where char is signed.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    return out;
}

// Judges by content alone, in the first 1024 bytes; a tag that first appears later does not count.
bool LooksLikeHtml(const std::vector<uint8_t>& body) {
    std::string head = Lower(std::string_view(reinterpret_cast<const char*>(body.data()),
                                              std::min<size_t>(body.size(), 1024)));
    return head.find("<html") != std::string::npos ||
           head.find("<!doctype html") != std::string::npos ||
           head.find("<body") != std::string::npos;
}

// A picture of a page is no larger than this.
constexpr size_t kMostPictureBytes = size_t{1} << 20;

}  // namespace

std::string WebDocument::Title() const {
    std::string text(body_.begin(), body_.end());
    std::string low = Lower(text);
    size_t a = low.find("<title>");
    if (a == std::string::npos) return {};
    size_t b = low.find("</title>", a);
    if (b == std::string::npos) return {};
    // Lowering works byte by byte and keeps the length, so positions found in low hold in text.
    // For "<title>Hi</title>", a = 0 and b = 9 give 2 characters from position 7.
    return text.substr(a + 7, b - a - 7);
}

WebBrowser::WebBrowser(std::string name) : Control(ControlKind::Browser, std::move(name)) {
    // The page's own mouse handling: a right click asks for the context menu.
    Events().MouseUp = [this](int, int button, int, float, float) {
        if (button == kRightButton) ContextMenu();
    };
}

WebBrowser::~WebBrowser() = default;

std::unique_ptr<Control> WebBrowser::CloneHidden() const {
    auto p = std::make_unique<WebBrowser>(Name());
    CopyPropertiesTo(*p);
    return p;
}

void WebBrowser::Navigate(const std::string& url) {
    url_ = url;
    navigations_.push_back(url);
    fetch_.reset();
    pictureFetches_.clear();
    // Results compare their id with this counter, so raising it disowns a failure already posted
    // for an earlier navigation.
    uint64_t id = ++navigation_;
    Form* f = OwnerForm();
    Touch();
    // Without a form there is no event loop to fetch with: the address is recorded, but no
    // download starts and no event follows.
    if (!f) return;
    f->GetApp().Trace("navigate " + Name() + " " + url);
    App& app = f->GetApp();
    fetch_ = HttpFetch::Start(
        app.Loop(), &app, url,
        [this, id, url](HttpResponse r) {
            if (id != navigation_) return;
            Arrived(url, r.ok, r.status, std::move(r.body));
        },
        app.DownloadOptions());
    if (!fetch_) {
        // Not an address this browser can fetch: the navigation fails, as an event of its own.
        app.Loop().Post(
            [this, id, url] {
                if (id == navigation_) Arrived(url, false, 0, {});
            },
            &app, lifetime_);
    }
}

void WebBrowser::Arrived(const std::string& url, bool ok, int status, std::vector<uint8_t> body) {
    // The finished download is no longer under way, and a handler below may start the next.
    std::unique_ptr<HttpFetch> finished = std::move(fetch_);
    if (ok) {
        // Decided before the call below, which moves body away; as arguments of one call the order
        // would not be certain.
        bool html = LooksLikeHtml(body);
        Complete(std::make_shared<WebDocument>(url, std::move(body), html));
        return;
    }
    bool cancel = false;
    // A status of 0 means no answer came and is replaced by the error constant; other codes pass
    // unchanged. If cancel ends up true, the old document stays and no completion event follows.
    if (OnNavigateError) OnNavigateError(url, status ? status : kNavigateErrorNoResponse, cancel);
    if (!cancel) {
        const std::string page =
            "<html><head><title>无法显示网页</title></head><body></body></html>";
        Complete(std::make_shared<WebDocument>(
            kNavigateErrorPage, std::vector<uint8_t>(page.begin(), page.end()), true));
    }
}

// The document and page are in place before the events, so handlers see the new state. The address
// is copied first, because a handler may cause document_ to be replaced.
void WebBrowser::Complete(std::shared_ptr<WebDocument> doc) {
    document_ = std::move(doc);
    ShowPage(*document_);
    Touch();
    std::string url = document_->Url();
    if (OnDownloadComplete) OnDownloadComplete();
    if (OnDocumentComplete) OnDocumentComplete(url);
}

void WebBrowser::ShowPage(const WebDocument& doc) {
    // Cleared before the HTML test, so a document of another kind does not leave the previous page
    // showing.
    page_.reset();
    pictureFetches_.clear();
    if (!doc.Html()) return;
    if (!text_) text_ = std::make_unique<render::TextPainter>();
    page_ = render::WebPage::Parse(doc.Body(), doc.Url(), *text_);
    Form* f = OwnerForm();
    if (!page_ || !f) return;
    App& app = f->GetApp();
    HttpFetchOptions options = app.DownloadOptions();
    // The tighter limit wins: 1 MiB, or the program's own maximum if that is smaller.
    options.maxBytes = std::min(options.maxBytes, kMostPictureBytes);
    for (const std::string& url : page_->PictureAddresses()) {
        auto fetch = HttpFetch::Start(
            app.Loop(), &app, url,
            [this, url](HttpResponse r) { PictureArrived(url, std::move(r)); }, options);
        // An address that cannot be fetched is passed over, and the page simply lacks that
        // picture.
        if (fetch) pictureFetches_.push_back(std::move(fetch));
    }
}

// A picture of the page: GIF through the program's decoder, BMP or PNG, each only when the page
// has room for its size.
void WebBrowser::PictureArrived(const std::string& url, HttpResponse response) {
    Form* f = OwnerForm();
    if (page_ && f && response.ok) {
        page_->SetPicture(url, response.body, f->GetApp().GetGifDecoder());
        Touch();
    }
    // The finished download goes (a download may be destroyed from its own callback).
    std::erase_if(pictureFetches_, [](const auto& fetch) { return fetch->Finished(); });
}

// Gives nullptr for a document that is not HTML as well as before the first one. The shared
// pointer keeps a document alive for its holder after a later page replaces it.
std::shared_ptr<WebDocument> WebBrowser::Document() const {
    return document_ && document_->Html() ? document_ : nullptr;
}

bool WebBrowser::ContextMenu() {
    // Only a page handler that returns false suppresses the menu; without a document or handler it
    // counts as opened.
    if (document_ && document_->oncontextmenu && !document_->oncontextmenu()) return false;
    ++menusOpened_;
    return true;
}

}  // namespace plat
