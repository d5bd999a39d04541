/*
 * Wraps the system's button, edit, static and menu objects as C++ objects, and keeps two tables by
 * which a window message finds its way back to one of them. A constructor makes the window as a
 * child of the form's and enters it in Controls, and a command item enters its number in
 * MenuCommands. The form's window procedure then looks up the sender of a WM_COMMAND or colour
 * request with FromHandle or FromCommand and calls Notify, GroundColor or Click on what it finds.
 * Destructors take the entries out again, so a late message finds nothing rather than a deleted
 * object.
 */
#include "platform/Controls.h"

#include "Exception.h"
#include "platform/Application.h"
#include "platform/Forms.h"
#include "platform/win32/Accessible.h"
#include "platform/win32/Dpi.h"

#include <map>
#include <unordered_map>

namespace {

// Control identifiers and menu commands start above the dialog manager's IDOK and IDCANCEL.
int NextIdentifier() {
    // Controls and menu commands draw on the same counter, so no number is given twice. WM_COMMAND
    // carries it in 16 bits, so it has to stay below 65536.
    static int next = 1000;
    return next++;
}

std::map<UINT, TMenuItem*>& MenuCommands() {
    static std::map<UINT, TMenuItem*> commands;
    return commands;
}

// The program's controls by their windows. Data that other programs can write into a window, such
// as GWLP_USERDATA, is never taken for a pointer.
std::unordered_map<HWND, TControl*>& Controls() {
    static std::unordered_map<HWND, TControl*> controls;
    return controls;
}

// The length excludes the terminating null, which GetWindowTextW needs room for and leaves out of
// its result: "OK" gives 2, a buffer of 3, and a text cut back to 2. An empty text, or a failed
// call, gives an empty string.
std::string WindowText(HWND window) {
    std::wstring text(GetWindowTextLengthW(window) + 1, L'\0');
    text.resize(GetWindowTextW(window, text.data(), static_cast<int>(text.size())));
    return Narrow(text);
}

bool IsChecked(HWND button) {
    return SendMessageW(button, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

} // namespace

// No window yet: FHandle stays null until the form's window procedure calls Attach at WM_NCCREATE.
// FDesign stays zero, so a control made directly on the form keeps its own bounds as its offset.
TControl::TControl(TForm* form, const std::string& name)
    : TObject(nullptr, name)
    , FForm(form) {}

// Designed offsets are added before scaling, while still at 96 DPI: a button at 10, 20 on a group
// box at 100, 50 is designed at 110, 70 and stands at 165, 105 at 144 DPI. FBounds is computed
// from FForm and FDesign, so those must stay declared before it.
TControl::TControl(TControl* parent, const std::string& name, const wchar_t* windowClass,
                   DWORD style, const std::string& caption, const TRect& bounds,
                   DWORD extendedStyle, std::optional<TFont> font)
    : TObject(parent, name)
    , FForm(&parent->Form())
    , FDesign{parent->FDesign.Left + bounds.Left, parent->FDesign.Top + bounds.Top, bounds.Width,
              bounds.Height}
    , FBounds(Scale(FDesign, FForm->Dpi()))
    , FFont(std::move(font)) {
    const std::wstring text = Widen(caption);
    // Made at its size rather than sized once made, which under Wine costs a round of messages.
    if (!FDesign.Width && !FDesign.Height) {
        const SIZE size = TextSize(text, ShownFont());
        FBounds.Width = size.cx;
        FBounds.Height = size.cy;
    }
    // For a child window the menu argument is its identifier. The control is in the table only
    // once this call returns, so what the form is sent during creation finds no control.
    Attach(CreateWindowExW(extendedStyle, windowClass, text.c_str(), WS_CHILD | WS_VISIBLE | style,
                           FBounds.Left, FBounds.Top, FBounds.Width, FBounds.Height,
                           FForm->Handle(),
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(NextIdentifier())),
                           GetModuleHandleW(nullptr), nullptr));
    SendMessageW(FHandle, WM_SETFONT, reinterpret_cast<WPARAM>(ShownFont()), FALSE);
}

TControl::~TControl() {
    Detach();
}

void TControl::Attach(HWND handle) {
    FHandle = handle;
    if (handle)
        Controls()[handle] = this;
}

void TControl::Detach() {
    // FHandle keeps its value, as the form still needs it to destroy its window after detaching.
    // The destructor then detaches a second time, when the system may have given the same handle
    // to a newer control; the comparison leaves that entry alone.
    if (const auto found = Controls().find(FHandle);
        found != Controls().end() && found->second == this)
        Controls().erase(found);
}

TControl* TControl::FromHandle(HWND handle) {
    const auto found = Controls().find(handle);
    return found == Controls().end() ? nullptr : found->second;
}

void SetStyle(HWND window, LONG_PTR bits, bool set) {
    const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
    const LONG_PTR changed = set ? style | bits : style & ~bits;
    if (changed != style)
        SetWindowLongPtrW(window, GWL_STYLE, changed);
}

// The result is a copy, so a caller may send messages or make controls while it walks the list.
// The form is in the table too and is its own Form(), hence the first test.
std::vector<TControl*> TControl::ControlsOf(const TFormPeer& form) {
    std::vector<TControl*> controls;
    for (const auto& [window, control] : Controls())
        if (control != &form && static_cast<const TFormPeer*>(&control->Form()) == &form)
            controls.push_back(control);
    return controls;
}

// Scaling starts from FDesign each time, so rounding does not add up over several DPI changes. The
// form must already have its new DPI and be scrolled to 0, 0, because FBounds is used as the
// position in the client area.
void TControl::ApplyDpi() {
    const TRect scaled = Scale(FDesign, FForm->Dpi());
    // A dimension without a designed size keeps its present pixels here; for a label, FontChanged
    // measures it anew below.
    FBounds = {scaled.Left, scaled.Top, FDesign.Width ? scaled.Width : FBounds.Width,
               FDesign.Height ? scaled.Height : FBounds.Height};
    SetWindowPos(FHandle, nullptr, FBounds.Left, FBounds.Top, FBounds.Width, FBounds.Height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageW(FHandle, WM_SETFONT, reinterpret_cast<WPARAM>(ShownFont()), TRUE);
    FontChanged();
}

// FDesign is untouched, so only sizes designed as zero outlast the next ApplyDpi. SWP_NOMOVE keeps
// the control in place on a scrolled form.
void TControl::Resize(int width, int height) {
    FBounds.Width = width;
    FBounds.Height = height;
    SetWindowPos(FHandle, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

HFONT TControl::ShownFont() const {
    return ScreenFont(FFont ? *FFont : FForm->DesignFont(), FForm->Dpi());
}

void SetFont(TControl& control, const TFont& font) {
    control.FFont = font;
    SendMessageW(control.FHandle, WM_SETFONT, reinterpret_cast<WPARAM>(control.ShownFont()), TRUE);
    control.FontChanged();
}

std::optional<TColor> TControl::TextColor() const {
    return FFont ? FFont->Color : FForm->DesignFont().Color;
}

std::optional<TColor> TControl::GroundColor() const {
    return FForm->Color();
}

TGroupBox::TGroupBox(TControl* parent, const std::string& name, const std::string& caption,
                     const TRect& bounds)
    : TControl(parent, name, L"BUTTON", BS_GROUPBOX, caption, bounds) {}

TButton::TButton(TControl* parent, const std::string& name, const std::string& caption,
                 const TRect& bounds)
    : TButtonPeer(parent, name, L"BUTTON", BS_PUSHBUTTON | WS_TABSTOP, caption, bounds) {}

std::string TButton::Caption() const {
    return WindowText(Handle());
}

void TButtonPeer::Notify(WORD code) {
    if (code == BN_CLICKED)
        CallHandler(static_cast<TButton*>(this)->OnClick, this);
}

TEdit::TEdit(TControl* parent, const std::string& name, const TRect& bounds)
    : TControl(parent, name, L"EDIT", ES_AUTOHSCROLL | WS_TABSTOP, {}, bounds, WS_EX_CLIENTEDGE) {
    // No limit instead of the system's default of about 30,000 characters.
    SendMessageW(Handle(), EM_SETLIMITTEXT, 0, 0);
    // The base constructor has already entered the box in the table, where BoxProcedure looks for
    // it at every message. The entry must stay there for as long as the window can receive
    // messages.
    FEditProcedure = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
        Handle(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TEdit::BoxProcedure)));
}

// The edit control's own procedure, but for screen readers' requests for the box's object.
LRESULT CALLBACK TEdit::BoxProcedure(HWND window, UINT message, WPARAM wParam,
                                     LPARAM lParam) noexcept {
    auto* box = static_cast<TEdit*>(FromHandle(window));
    // OBJID_CLIENT is negative, and its upper half may arrive sign-extended or not in a 64-bit
    // lParam, so only the low 32 bits are compared. An answer of zero falls through to the edit
    // control's own.
    if (message == WM_GETOBJECT && static_cast<DWORD>(lParam) == static_cast<DWORD>(OBJID_CLIENT) &&
        !box->FAccessibleName.empty())
        if (const LRESULT answer = AnswerAccessibleObject(window, wParam, box->FAccessibleName))
            return answer;
    if (message == WM_NCDESTROY)
        ForgetAccessibleObject(window);
    return CallWindowProcW(box->FEditProcedure, window, message, wParam, lParam);
}

std::string TEdit::Text() const {
    return WindowText(Handle());
}

void TEdit::SetText(const std::string& text) {
    SetWindowTextW(Handle(), Widen(text).c_str());
}

std::optional<TColor> TEdit::GroundColor() const {
    return FGround ? FGround : TControl::GroundColor();
}

TCheckBox::TCheckBox(TControl* parent, const std::string& name, const std::string& caption,
                     const TRect& bounds)
    : TControl(parent, name, L"BUTTON", BS_AUTOCHECKBOX | WS_TABSTOP, caption, bounds) {}

bool TCheckBox::Checked() const {
    return IsChecked(Handle());
}

void TCheckBox::SetChecked(bool checked) {
    SendMessageW(Handle(), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

TRadioButton::TRadioButton(TControl* parent, const std::string& name, const std::string& caption,
                           const TRect& bounds)
    : TRadioButtonPeer(parent, name, L"BUTTON", BS_AUTORADIOBUTTON, caption, bounds) {}

bool TRadioButton::Checked() const {
    return IsChecked(Handle());
}

void TRadioButton::SetChecked(bool checked) {
    // BM_SETCHECK raises no BN_CLICKED, so Notify does not run for a change made by the program,
    // and the tab stops are updated here.
    SendMessageW(Handle(), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
    if (checked)
        UpdateTabStops();
}

// Classic dialogs lay their radio buttons over a group box as siblings, and the system's screen
// readers take the group box around a control for its group: nothing is added.
void TRadioButton::SetLabelledBy(TGroupBox* /*groupBox*/) {}

void TRadioButtonPeer::Notify(WORD code) {
    if (code == BN_CLICKED)
        UpdateTabStops();
}

// The other buttons of the group are cleared, and the selected one alone is a tab stop.
void TRadioButtonPeer::UpdateTabStops() const {
    // All radio buttons on the form count as one group, whatever group box they were made on. With
    // A, B and C on a form and B selected, A and C are cleared and lose WS_TABSTOP, and B gains
    // it. The caller's button must be checked already, since this does not check it.
    for (const TControl* control : ControlsOf(Form())) {
        if (!dynamic_cast<const TRadioButton*>(control))
            continue;
        const bool selected = control == this;
        if (!selected)
            SendMessageW(control->Handle(), BM_SETCHECK, BST_UNCHECKED, 0);
        SetStyle(control->Handle(), WS_TABSTOP, selected);
    }
}

TLabel::TLabel(TControl* parent, const std::string& name, const std::string& caption,
               const TPoint& position, const std::optional<TFont>& font)
    : TLabelPeer(parent, name, L"STATIC", SS_LEFT | SS_NOPREFIX, caption,
                 {position.X, position.Y, 0, 0}, 0, font) {}

// Measures the window's present text, so the label fits it after SetFont as well as after a DPI
// change.
void TLabelPeer::FontChanged() {
    const SIZE size = TextSize(Widen(WindowText(Handle())), ShownFont());
    Resize(size.cx, size.cy);
}

TImage::TImage(TControl* parent, const std::string& name, const TRect& bounds)
    : TControl(parent, name, L"STATIC", SS_BITMAP | SS_REALSIZECONTROL, {}, bounds) {}

void TImage::LoadFromResource(const std::string& name) {
    SendMessageW(Handle(), STM_SETIMAGE, IMAGE_BITMAP,
                 reinterpret_cast<LPARAM>(ResourcePicture(name)));
    // The control took the picture's size; it keeps its designed one.
    Resize(Bounds().Width, Bounds().Height);
}

TMainMenuPeer::TMainMenuPeer(TForm* form, const std::string& name)
    : TObject(form, name)
    , FForm(form)
    , FHandle(CreateMenu()) {}

TMainMenu::TMainMenu(TForm* form, const std::string& name)
    : TMainMenuPeer(form, name) {
    form->SetMenu(this);
}

TMenuItem::TMenuItem(TMainMenu* menuBar, const std::string& name, const std::string& caption)
    : TMenuItemPeer(menuBar, name) {
    FMenu = CreatePopupMenu();
    // With MF_POPUP the menu's handle takes the place of an identifier. FCommand stays 0, so a
    // menu on the bar is never found by FromCommand.
    AppendMenuW(menuBar->Handle(), MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(FMenu),
                Widen(caption).c_str());
    menuBar->Form().MenuChanged();
}

// The parent must be a menu made on the menu bar, as only that constructor creates the FMenu
// appended to here.
TMenuItem::TMenuItem(TMenuItem* menu, const std::string& name, const std::string& caption)
    : TMenuItemPeer(menu, name) {
    FCommand = NextIdentifier();
    AppendMenuW(menu->FMenu, MF_STRING, FCommand, Widen(caption).c_str());
    MenuCommands()[FCommand] = this;
}

TMenuItemPeer::~TMenuItemPeer() {
    if (FCommand)
        MenuCommands().erase(FCommand);
}

void TMenuItem::Click() {
    CallHandler(OnClick, this);
}

// Any number may be asked for: one that belongs to a control, or to an item since destroyed, gives
// nullptr.
TMenuItem* TMenuItemPeer::FromCommand(UINT command) {
    const auto found = MenuCommands().find(command);
    return found == MenuCommands().end() ? nullptr : found->second;
}
