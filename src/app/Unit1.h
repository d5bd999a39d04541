#pragma once

#include "TrackSheet.h"
#include "platform/Controls.h"
#include "platform/Forms.h"

#include <array>

// The main window: sixteen track rows, the total format, the result boxes, the command buttons
// and the menu. Its handlers read the controls, run one sheet operation and write back what it
// gives; the arithmetic is the sheet's, and the controls hold the sheet between operations.
class TMain : public TForm {
public:
    TMain();

    struct TTrackRow {
        TCheckBox* CheckBox;
        TEdit* M;
        TEdit* S;
        TStaticText* MinText;
        TStaticText* SecText;
    };

    TGroupBox* GroupBox1{};
    TGroupBox* GroupBox2{};
    TGroupBox* GroupBox3{};
    TButton* ChckAll{};
    TButton* ChckNic{};
    TButton* ClearForm{};
    std::array<TTrackRow, TrackCount> Tracks{}; // track n at index n - 1
    TRadioButton* RadioButton1{};
    TRadioButton* RadioButton2{};
    TRadioButton* RadioButton3{};
    TButton* Button1{};
    TButton* Button2{};
    TEdit* CH{};
    TEdit* CM{};
    TEdit* CS{};
    TLabel* Label52{};
    TLabel* Label49{};
    TLabel* Label50{};
    TLabel* Label51{};
    TMainMenu* MainMenu1{};
    TMenuItem* Menu1{};
    TMenuItem* Konec1{};
    TMenuItem* Npovda21{};
    TMenuItem* Npovda1{};
    TMenuItem* Oprogramu1{};

    void Button1Click(TObject* Sender);
    void Button2Click(TObject* Sender);
    void ChckAllClick(TObject* Sender);
    void ChckNicClick(TObject* Sender);
    void ClearFormClick(TObject* Sender);
    void Konec1Click(TObject* Sender);
    void Npovda1Click(TObject* Sender);
    void Oprogramu1Click(TObject* Sender);

private:
    void CreateMenu();
    void OrderTabStops();
    TEdit* Box(const TSheetBox& box) const;
    void WriteBoxes(const TBoxWrites& writes);
    void WriteIncluded(const TTrackFlags& included);

    TWorkingValues Values;
};

extern TMain* Main;
