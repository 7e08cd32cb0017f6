/*
 * Records each address the control is sent to and traces it while a form owns the control.
 */
#include "platform/browser.h"

#include "platform/app.h"
#include "platform/form.h"

namespace plat {

WebBrowser::WebBrowser(std::string name) : Control(ControlKind::Browser, std::move(name)) {}

// The clone starts with no address and no navigation history.
std::unique_ptr<Control> WebBrowser::CloneHidden() const {
    auto p = std::make_unique<WebBrowser>(Name());
    CopyPropertiesTo(*p);
    return p;
}

void WebBrowser::Navigate(const std::string& url) {
    url_ = url;
    navigations_.push_back(url);
    if (Form* f = OwnerForm()) f->GetApp().Trace("navigate " + Name() + " " + url);
    Touch();
}

}  // namespace plat
