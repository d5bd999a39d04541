/*
 * Puts the program's controls on the page as HTML elements and carries clicks back to them.
 * Constructors have the page's script make the element, and later calls read or change it through
 * its handle, so text and checked state live in the page and are not stored here. A click comes
 * back as a number, which Dispatch turns into the listener and its stored function, and that runs
 * the control's OnClick. Pictures are decoded here and painted on a canvas, at once or when their
 * hidden form is shown.
 */
#include "platform/Controls.h"

#include "Exception.h"
#include "platform/Application.h"
#include "platform/PictureKinds.h"
#include "platform/web/Resources.h"

#include <algorithm>
#include <emscripten/bind.h>
#include <unordered_map>
#include <utility>
#include <vector>

using emscripten::val;

namespace {

// The listeners by their number in the page.
std::unordered_map<int, TClickListener*>& Listeners() {
    static std::unordered_map<int, TClickListener*> listeners;
    return listeners;
}

// A picture's pixels as a canvas takes them: four bytes each, red, green, blue and opacity.
struct TPixels {
    int Width = 0;
    int Height = 0;
    std::vector<unsigned char> Rgba;
};

// A picture built into the program, decoded by its kind.
TPixels DecodeResource(const std::string& name, const TPictureKind& kind) {
    std::vector<unsigned char> rgb;
    TPixels picture;
    // The decoder asks for its buffer once it knows the size. Rows lie without padding, 30 bytes
    // apart for a picture 10 pixels wide, so the loop below can walk the pixels without regard to
    // rows.
    kind.Decode(BuiltInResource(name), TPixelOrder::Rgb, [&](int w, int h) {
        picture.Width = w;
        picture.Height = h;
        rgb.resize(static_cast<std::size_t>(w) * h * 3);
        return TPixelRows{rgb.data(), static_cast<std::ptrdiff_t>(w) * 3};
    });
    // Three bytes a pixel become four: two pixels take 6 bytes in rgb and 8 in Rgba, the added
    // byte being full opacity.
    picture.Rgba.resize(rgb.size() / 3 * 4);
    for (std::size_t from = 0, to = 0; from < rgb.size(); from += 3, to += 4) {
        std::copy_n(&rgb[from], 3, &picture.Rgba[to]);
        picture.Rgba[to + 3] = 255;
    }
    return picture;
}

} // namespace

EMSCRIPTEN_BINDINGS(sumarel_controls) {
    // The page's script calls Dispatch by this name, so the two must change together.
    emscripten::function("SumarelClick", &TClickListener::Dispatch);
}

TClickListener::~TClickListener() {
    // Numbers start at 1, so 0 means that Listen never ran and there is no entry to remove.
    if (FNumber != 0)
        Listeners().erase(FNumber);
}

// Call it once for a listener, as the destructor removes only the last number given. The map holds
// the listener's address, which must therefore stay the same while it listens.
void TClickListener::Listen(const val& element, std::function<void()> clicked) {
    static int last = 0;
    FNumber = ++last;
    FClicked = std::move(clicked);
    Listeners()[FNumber] = this;
    CallPage<void>("listenForClicks", element, FNumber);
}

void TClickListener::Dispatch(int number) {
    // Indexing the map instead would add a null listener for an unknown number.
    const auto found = Listeners().find(number);
    if (found != Listeners().end())
        found->second->FClicked();
}

TControl::TControl(TForm* form, const std::string& name, const val& element)
    : TObject(nullptr, name)
    , FForm(form)
    , FElement(element) {}

const val& TControl::FormClient() const {
    return FForm->ClientElement();
}

// Runs while the template constructor is still initializing members: the object's name and FForm
// must be set before FElement, whose maker needs this id.
std::string TControl::ElementId() const {
    return FForm->Name() + "-" + Name();
}

void SetFont(TControl& control, const TFont& font) {
    Style(control.Element(), {{"font-size", Pixels(ShownHeight(font))},
                              {"font-weight", font.Bold ? "bold" : "normal"}});
    // A font without a colour leaves the element's colour as it was.
    if (font.Color)
        Style(control.Element(), {{"color", CssColor(*font.Color)}});
}

TGroupBox::TGroupBox(TControl* parent, const std::string& name, const std::string& caption,
                     const TRect& bounds)
    : TControl(parent, name, "addGroupBox", bounds, caption) {}

TButton::TButton(TControl* parent, const std::string& name, const std::string& caption,
                 const TRect& bounds)
    : TButtonPeer(parent, name, "addButton", bounds, caption) {
    // OnClick is read at the click, so it may be assigned after the button is made.
    FClicks.Listen(Element(), [this] { CallHandler(OnClick, this); });
}

std::string TButton::Caption() const {
    return Element()["textContent"].as<std::string>();
}

TEdit::TEdit(TControl* parent, const std::string& name, const TRect& bounds)
    : TControl(parent, name, "addTextBox", bounds, LongTextLength) {}

// The browser encodes the text straight into the program's memory, where embind's own conversion
// walks it a character at a time in script. A box mostly holds digits: room for one byte a
// character is tried first, and what did not fit is given room for three.
std::string TEdit::Text() const {
    // The string is fetched once, so that its length and the passes below speak of the same text
    // even if the box changes later.
    const val value = Element()["value"];
    const auto units = value["length"].as<std::size_t>();
    std::string text;
    std::size_t read = 0;
    std::size_t room = units;
    while (read < units) {
        const std::size_t start = text.size();
        // Room is made before the view is taken, because growing the program's memory detaches
        // views made earlier.
        text.resize(start + room);
        const val done =
            CallPage<val>("encodeTextInto", value, read,
                          val(emscripten::typed_memory_view(
                              room, reinterpret_cast<unsigned char*>(text.data() + start))));
        read += done["read"].as<std::size_t>();
        text.resize(start + done["written"].as<std::size_t>());
        // Three bytes are enough for any UTF-16 unit in UTF-8, a surrogate pair taking four for
        // its two units. For "12é", the first pass has room for 3 bytes and takes 2 units into 2
        // bytes, as é needs two; the second has room for 3 and writes the last 2, giving 4 bytes
        // in all.
        room = (units - read) * 3;
    }
    return text;
}

void TEdit::SetText(const std::string& text) {
    CallPage<void>("setText", Element(), text);
}

void TEdit::SetColor(TColor ground) {
    Style(Element(), {{"background-color", CssColor(ground)}});
}

void TEdit::SetAccessibleName(const std::string& name) {
    Element().call<void>("setAttribute", val("aria-label"), val(name));
}

// The parent's id goes along as the group's name, so toggles with one parent share it. FInput is
// fetched afterwards, from the element the base constructor has made.
TToggle::TToggle(TControl* parent, const std::string& name, const char* type,
                 const std::string& caption, const TRect& bounds)
    : TControl(parent, name, "addToggle", bounds, std::string(type),
               parent->Form().Name() + "-" + parent->Name(), caption)
    , FInput(CallPage<val>("toggleInput", Element())) {}

bool TToggle::InputChecked() const {
    return FInput["checked"].as<bool>();
}

void TToggle::SetInputChecked(bool checked) {
    // Setting the property from the program raises no change event in the browser.
    FInput.set("checked", checked);
}

TCheckBox::TCheckBox(TControl* parent, const std::string& name, const std::string& caption,
                     const TRect& bounds)
    : TToggle(parent, name, "checkbox", caption, bounds) {}

bool TCheckBox::Checked() const {
    return InputChecked();
}

void TCheckBox::SetChecked(bool checked) {
    SetInputChecked(checked);
}

TRadioButton::TRadioButton(TControl* parent, const std::string& name, const std::string& caption,
                           const TRect& bounds)
    : TToggle(parent, name, "radio", caption, bounds) {}

bool TRadioButton::Checked() const {
    return InputChecked();
}

void TRadioButton::SetChecked(bool checked) {
    SetInputChecked(checked);
}

void TRadioButton::SetLabelledBy(TGroupBox* groupBox) {
    CallPage<void>("addToRadioGroup", groupBox->Element(), Element());
}

TLabel::TLabel(TControl* parent, const std::string& name, const std::string& caption,
               const TPoint& position, const std::optional<TFont>& font)
    : TControl(parent, name, "addLabel", {position.X, position.Y, -1, -1}, caption) {
    if (font)
        SetFont(*this, *font);
}

TImage::TImage(TControl* parent, const std::string& name, const TRect& bounds)
    : TImagePeer(parent, name, "addCanvas", bounds) {}

void TImage::LoadFromResource(const std::string& name) {
    // A name without a picture or a kind raises here, as on the desktop.
    PictureKindOf(name);
    BuiltInResource(name);
    // Read before FResource is overwritten. If A and then B are loaded while the form is hidden,
    // the first load registers the drawing and the second only changes the name, so B alone is
    // drawn, once.
    const bool waiting = !FResource.empty();
    FResource = name;
    if (!Form().Hidden())
        Draw();
    else if (!waiting) // a picture loaded again before the show replaces the one waiting
        Form().WhenShown([this] { Draw(); });
}

void TImagePeer::Draw() {
    // Emptying FResource marks that nothing waits any more; otherwise a later load on a hidden
    // form would not register its drawing.
    const std::string name = std::exchange(FResource, {});
    const TPixels& picture = DecodedOnce<TPixels>(
        name, [&name](const TPictureKind& kind) { return DecodeResource(name, kind); });
    // The view shares the program's memory and copies nothing, so the page must take the pixels
    // before this call returns.
    CallPage<void>("paint", Element(),
                   val(emscripten::typed_memory_view(picture.Rgba.size(), picture.Rgba.data())),
                   picture.Width, picture.Height);
}

TMainMenu::TMainMenu(TForm* form, const std::string& name)
    : TMainMenuPeer(form, name, CallPage<val>("addMenuBar", form->Element())) {}

TMenuItem::TMenuItem(TMainMenu* menuBar, const std::string& name, const std::string& caption)
    : TMenuItemPeer(menuBar, name, CallPage<val>("addMenu", menuBar->FElement, caption)) {}

TMenuItem::TMenuItem(TMenuItem* menu, const std::string& name, const std::string& caption)
    : TMenuItemPeer(menu, name, CallPage<val>("addCommand", menu->FElement, caption)) {
    // Commands listen for clicks, while a menu made on the bar does not. Going through Click gives
    // a page's click and a call from the program the same path to OnClick.
    FClicks.Listen(FElement, [this] { Click(); });
}

void TMenuItem::Click() {
    CallHandler(OnClick, this);
}
