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

    // The controls by the layout's names; a comment gives the caption where the name does not.
    TGroupBox* GroupBox1{};                     // "Formát celkové délky"
    TGroupBox* GroupBox2{};                     // "Označení a formulář"
    TGroupBox* GroupBox3{};                     // "Tracks"
    TButton* ChckAll{};                         // "Označit vše"
    TButton* ChckNic{};                         // "Zrušit označení"
    TButton* ClearForm{};                       // "Vyčistit formulář"
    std::array<TTrackRow, TrackCount> Tracks{}; // track n at index n - 1
    TRadioButton* RadioButton1{};               // "hh:mm:ss"
    TRadioButton* RadioButton2{};               // "mm:ss"
    TRadioButton* RadioButton3{};               // "ss"
    TButton* Button1{};                         // "Celková délka"
    TButton* Button2{};                         // "Pokračovat ve sčítání"
    TEdit* CH{};                                // the total's hours
    TEdit* CM{};                                // the total's minutes
    TEdit* CS{};                                // the total's seconds
    TLabel* Label52{};                          // "hod"
    TLabel* Label49{};                          // "min"
    TLabel* Label50{};                          // "sec"
    TLabel* Label51{};                          // "Šířeno zdarma pod licencí MIT."
    TMainMenu* MainMenu1{};                     // the menu bar
    TMenuItem* Menu1{};                         // "Soubor"
    TMenuItem* Konec1{};                        // "Soubor" › "Konec"
    TMenuItem* Npovda21{};                      // "Nápověda"
    TMenuItem* Npovda1{};                       // "Nápověda" › "Nápověda"
    TMenuItem* Oprogramu1{};                    // "Nápověda" › "O programu"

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
