/*
 * Builds the main window from tables of designs and links its controls to the sheet's
 * calculations. The constructor creates the controls and stores each in its TMain field through a
 * pointer to member; later steps use controls made by earlier ones, so the order of its loops
 * matters. A click handler gathers texts and ticks if it needs them, passes them to a calculation
 * function and writes the returned changes back to the controls. Values is handed to the total,
 * carry and clear functions alike, and so links one command to the next.
 */
#include "Unit1.h"

#include "Look.h"
#include "Unit2.h"
#include "Unit3.h"

#include <functional>
#include <string>
#include <vector>

// The constructor below does not set this; whoever creates the form must.
TMain* Main = nullptr;

namespace {

constexpr TFont WindowFont{13, false, clWhite};
constexpr TFont GroupCaptionFont{13, true, PaleBlue};
constexpr TFont SheetButtonFont{11, false, clBtnText};
constexpr TFont TotalButtonFont{16, true, clBtnText};
constexpr TFont ContinueButtonFont{11, true, clBtnText};
constexpr TFont ResultFont{11, true, clWhite};

// Control names the TMain field that receives the new group box, which lets one loop fill
// different fields.
struct TGroupBoxDesign {
    TGroupBox* TMain::*Control;
    const char* Name;
    const char* Caption;
    TRect Bounds;
};

// Bare frames: the track rows and the format buttons are laid over them, not inside them.
constexpr TGroupBoxDesign GroupBoxes[] = {
    {&TMain::GroupBox2, "GroupBox2", "Označení a formulář", {16, 8, 601, 49}},
    {&TMain::GroupBox3, "GroupBox3", "Tracks", {16, 64, 601, 289}},
    {&TMain::GroupBox1, "GroupBox1", "Formát celkové délky", {16, 360, 601, 49}},
};

// Click is a plain pointer to member; the constructor binds it to the form when it sets OnClick.
struct TButtonDesign {
    TButton* TMain::*Control;
    const char* Name;
    const char* Caption;
    TRect Bounds; // within GroupBox2 for the sheet buttons
    TFont Font;
    void (TMain::*Click)(TObject*);
    bool InGroupBox2;
};

constexpr TButtonDesign Buttons[] = {
    {&TMain::ChckAll,
     "ChckAll",
     "Označit vše",
     {24, 24, 89, 17},
     SheetButtonFont,
     &TMain::ChckAllClick,
     true},
    {&TMain::ChckNic,
     "ChckNic",
     "Zrušit označení",
     {128, 24, 89, 17},
     SheetButtonFont,
     &TMain::ChckNicClick,
     true},
    {&TMain::ClearForm,
     "ClearForm",
     "Vyčistit formulář",
     {488, 24, 89, 17},
     SheetButtonFont,
     &TMain::ClearFormClick,
     true},
    {&TMain::Button1,
     "Button1",
     "Celková délka",
     {16, 416, 465, 25},
     TotalButtonFont,
     &TMain::Button1Click,
     false},
    {&TMain::Button2,
     "Button2",
     "Pokračovat ve sčítání",
     {480, 416, 137, 25},
     ContinueButtonFont,
     &TMain::Button2Click,
     false},
};

// Ties a radio button to the format it stands for. Button1Click walks the same table to find the
// chosen format, so a new row here serves both creation and reading.
struct TFormatDesign {
    TRadioButton* TMain::*Control;
    const char* Name;
    const char* Caption;
    TRect Bounds;
    TTotalFormat Format;
};

constexpr TFormatDesign Formats[] = {
    {&TMain::RadioButton1, "RadioButton1", "hh:mm:ss", {48, 384, 113, 17}, tfHhMmSs},
    {&TMain::RadioButton2, "RadioButton2", "mm:ss", {304, 384, 57, 17}, tfMmSs},
    {&TMain::RadioButton3, "RadioButton3", "ss", {544, 384, 33, 17}, tfSs},
};

// One row describes a result box and the unit label to its right, each with its own field and
// name.
struct TResultDesign {
    TEdit* TMain::*Box;
    const char* Name;
    TRect Bounds;
    TLabel* TMain::*Unit;
    const char* UnitName;
    const char* UnitCaption;
    TPoint UnitPosition;
};

constexpr TResultDesign Results[] = {
    {&TMain::CH, "CH", {176, 456, 60, 21}, &TMain::Label52, "Label52", "hod", {240, 464}},
    {&TMain::CM, "CM", {280, 456, 60, 21}, &TMain::Label49, "Label49", "min", {344, 464}},
    {&TMain::CS, "CS", {384, 456, 60, 21}, &TMain::Label50, "Label50", "sec", {448, 464}},
};

// Track rows: tracks 1 to 8 on the left, 9 to 16 the same rows moved to the right.
constexpr int RowPitch = 32;
constexpr int RightColumnShift = 304;

// Tracks count from 1, so the remainder is taken from track - 1: track 1 gives 88, track 8 gives
// 312, and track 9 starts again at 88.
int RowTop(int track) {
    return 88 + RowPitch * ((track - 1) % 8);
}
int ColumnShift(int track) {
    return track > 8 ? RightColumnShift : 0;
}
// The unit texts' numbers follow no single rule across the rows; they are part of the window's
// names, which the tests and anything else that finds a control by name rely on.
int MinTextNumber(int track) {
    // Track 1 gives 1, tracks 2 to 8 give 4 to 10, and tracks 9 to 16 give 17 to 24. Together with
    // SecTextNumber this uses each number from 1 to 32 once, so no two unit texts share a name.
    return track == 1 ? 1 : track <= 8 ? track + 2 : track + 8;
}
// Tracks 1 and 2 give 2 and 3, tracks 3 to 8 give 11 to 16, and tracks 9 to 16 give 25 to 32.
int SecTextNumber(int track) {
    return track <= 2 ? track + 1 : track <= 8 ? track + 8 : track + 16;
}

// Shared by the track boxes and the result boxes, so all of them start at "0". The accessible name
// is given separately because the visible caption belongs to another control.
TEdit* NewBox(TWinControl* parent, const std::string& name, const std::string& accessibleName,
              const TRect& bounds, TColor ground) {
    auto* box = Make<TEdit>(parent, name, bounds);
    box->SetAccessibleName(accessibleName);
    box->SetColor(ground);
    box->SetText("0");
    return box;
}

} // namespace

TMain::TMain()
    : TForm({"Main", CaptionText, {192, 124, 649, 576}, WindowFont, clWindowFrame}) {
    // The menu bar first: under Wine, a frame that grows a menu bar around a hundred controls
    // costs a round of moves and paints for each of them.
    CreateMenu();
    TWinControl* client = Client();

    // Made before the other controls of the client area because later loops use two of them:
    // GroupBox1 labels the format buttons and GroupBox2 is the parent of the sheet buttons.
    for (const TGroupBoxDesign& design : GroupBoxes) {
        auto* groupBox = Make<TGroupBox>(client, design.Name, design.Caption, design.Bounds);
        SetFont(*groupBox, GroupCaptionFont);
        this->*design.Control = groupBox;
    }

    for (int track = 1; track <= TrackCount; ++track) {
        const std::string n = std::to_string(track);
        const int left = ColumnShift(track);
        const int top = RowTop(track);
        // The array counts from 0 while names, captions and positions count from 1; track 16 is
        // Tracks[15].
        TTrackRow& row = Tracks[track - 1];
        row.CheckBox = Make<TCheckBox>(client, "CheckBox" + n, "Track " + n,
                                       TRect{32 + left, top + 8, track > 8 ? 73 : 65, 17});
        row.CheckBox->SetChecked(true);
        row.M = NewBox(client, "M" + n, "Track " + n + " min", {112 + left, top, 60, 24},
                       clWindowFrame);
        row.MinText = Make<TStaticText>(client, "StaticText" + std::to_string(MinTextNumber(track)),
                                        "min", TPoint{176 + left, top + 8});
        row.S = NewBox(client, "S" + n, "Track " + n + " sec", {216 + left, top, 60, 24},
                       clWindowFrame);
        row.SecText = Make<TStaticText>(client, "StaticText" + std::to_string(SecTextNumber(track)),
                                        "sec", TPoint{280 + left, top + 8});
    }

    for (const TFormatDesign& design : Formats) {
        auto* button = Make<TRadioButton>(client, design.Name, design.Caption, design.Bounds);
        // The buttons are children of the client area, not of GroupBox1, so the link to its
        // caption has to be made explicitly.
        button->SetLabelledBy(GroupBox1);
        this->*design.Control = button;
    }
    // Matches the format Button1Click starts from, tfHhMmSs.
    RadioButton1->SetChecked(true);

    for (const TButtonDesign& design : Buttons) {
        // Bounds are relative to the parent chosen here, so moving a button in or out of GroupBox2
        // means changing its coordinates too.
        TWinControl* parent = design.InGroupBox2 ? GroupBox2 : client;
        auto* button = Make<TButton>(parent, design.Name, design.Caption, design.Bounds);
        SetFont(*button, design.Font);
        // Binding the form leaves the sender as the one argument still to come, the signature of
        // the click handlers.
        button->OnClick = std::bind_front(design.Click, this);
        this->*design.Control = button;
    }

    for (const TResultDesign& design : Results) {
        // Reads the caption of Button1, so this loop must follow the one that makes the buttons.
        // The box CH is thus named "Celková délka hod".
        TEdit* box = NewBox(client, design.Name, Button1->Caption() + " " + design.UnitCaption,
                            design.Bounds, clMenuHighlight);
        SetFont(*box, ResultFont);
        this->*design.Box = box;
        this->*design.Unit = Make<TLabel>(client, design.UnitName, design.UnitCaption,
                                          design.UnitPosition, ResultFont);
    }

    Label51 = Make<TLabel>(client, "Label51", NoticeText, TPoint{392, 496}, NoticeFont);

    // Comes last because it collects the control pointers, which must all be set by then.
    OrderTabStops();
}

// Each item is made under its parent, so a menu must exist before its entries: MainMenu1, then
// Menu1, then Konec1.
void TMain::CreateMenu() {
    MainMenu1 = Make<TMainMenu>(this, "MainMenu1");
    Menu1 = Make<TMenuItem>(MainMenu1, "Menu1", "Soubor");
    Konec1 = Make<TMenuItem>(Menu1, "Konec1", "Konec");
    Konec1->OnClick = std::bind_front(&TMain::Konec1Click, this);
    Npovda21 = Make<TMenuItem>(MainMenu1, "Npovda21", "Nápověda");
    Npovda1 = Make<TMenuItem>(Npovda21, "Npovda1", "Nápověda");
    Npovda1->OnClick = std::bind_front(&TMain::Npovda1Click, this);
    Oprogramu1 = Make<TMenuItem>(Npovda21, "Oprogramu1", "O programu");
    Oprogramu1->OnClick = std::bind_front(&TMain::Oprogramu1Click, this);
}

// The track boxes row by row, the total and result boxes, the format, the ticks, the sheet
// buttons where GroupBox2 stands in the order, and last the continue button.
void TMain::OrderTabStops() {
    std::vector<TWinControl*> order;
    for (const TTrackRow& row : Tracks)
        order.insert(order.end(), {row.M, row.S});
    // The hours box is leftmost on the screen but comes after minutes and seconds here.
    order.insert(order.end(), {Button1, CM, CS, CH, RadioButton1, RadioButton2, RadioButton3});
    for (const TTrackRow& row : Tracks)
        order.push_back(row.CheckBox);
    order.insert(order.end(), {ChckAll, ChckNic, ClearForm, Button2});
    TForm::SetTabOrder(order);
}

// Turns the sheet's description of a box into the control itself. For the two track kinds, Track
// must lie between 1 and TrackCount, as it is used as an index less one.
TEdit* TMain::Box(const TSheetBox& box) const {
    switch (box.Kind) {
    case TSheetBox::TrackMinutes:
        return Tracks[box.Track - 1].M;
    case TSheetBox::TrackSeconds:
        return Tracks[box.Track - 1].S;
    case TSheetBox::ResultHours:
        return CH;
    case TSheetBox::ResultMinutes:
        return CM;
    case TSheetBox::ResultSeconds:
        return CS;
    }
    // Reached only by a Kind outside the cases above. WriteBoxes uses the result directly, so a
    // new kind needs its own case here.
    return nullptr;
}

// Writes in the order given, so if a box is named twice the later text stays. Boxes not named keep
// their text.
void TMain::WriteBoxes(const TBoxWrites& writes) {
    for (const TBoxWrite& write : writes)
        Box(write.Box)->SetText(write.Text);
}

void TMain::WriteIncluded(const TTrackFlags& included) {
    for (int i = 0; i < TrackCount; ++i)
        Tracks[i].CheckBox->SetChecked(included[i]);
}

// Takes a snapshot of every row, ticked or not, and leaves the texts unconverted for ComputeTotal.
void TMain::Button1Click(TObject* /*Sender*/) {
    TTrackTexts texts;
    TTrackFlags included{};
    for (int i = 0; i < TrackCount; ++i) {
        texts.Minutes[i] = Tracks[i].M->Text();
        texts.Seconds[i] = Tracks[i].S->Text();
        included[i] = Tracks[i].CheckBox->Checked();
    }
    TTotalFormat format = tfHhMmSs;
    // Goes by the button's state at the time of the click; if none were checked, the format set
    // above would stand.
    for (const TFormatDesign& design : Formats)
        if ((this->*design.Control)->Checked())
            format = design.Format;
    // ComputeTotal finishes before the first box is written, so if it throws, the boxes stay as
    // they were.
    WriteBoxes(ComputeTotal(texts, included, format, Values));
}

void TMain::Button2Click(TObject* /*Sender*/) {
    const TResultTexts results{CH->Text(), CM->Text(), CS->Text()};
    // The result boxes are read as they stand, including anything typed over them, and go to
    // CarryTotal along with Values. As with the total, an exception there leaves the boxes
    // untouched.
    WriteBoxes(CarryTotal(results, Values));
}

void TMain::ChckAllClick(TObject* /*Sender*/) {
    // Changes the ticks alone; the texts and Values are not touched.
    WriteIncluded(MarkAllTracks());
}

void TMain::ChckNicClick(TObject* /*Sender*/) {
    WriteIncluded(UnmarkAllTracks());
}

void TMain::ClearFormClick(TObject* /*Sender*/) {
    // Values goes along with the boxes, so ClearSheet can change what the next command starts
    // from.
    WriteBoxes(ClearSheet(Values));
}

void TMain::Konec1Click(TObject* /*Sender*/) {
    Close();
}

void TMain::Npovda1Click(TObject* /*Sender*/) {
    // Help and About are created at start-up before the message loop, so both pointers are set by
    // the time a menu item can be chosen.
    Help->Show();
}

void TMain::Oprogramu1Click(TObject* /*Sender*/) {
    About->ShowModal();
}
