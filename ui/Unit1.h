#pragma once

// The drill's main window: fifteen number cells, the legend, the owl, and the two buttons. Its
// layout is the window definition "TForm1" carried by the executable; its behaviour is the
// eighteen handlers below. The state of each cell lives in its two controls only: whether the
// shape lies above or below its label, and the shape's brush.

#include "toolkit/forms/Form.h"
#include "toolkit/widgets/Button.h"
#include "toolkit/widgets/GroupBox.h"
#include "toolkit/widgets/Image.h"
#include "toolkit/widgets/Label.h"
#include "toolkit/widgets/Shape.h"
#include "toolkit/widgets/SpeedButton.h"
#include "toolkit/widgets/XPManifest.h"

#include <array>
#include <memory>

class TAccessibleDrill;

// The fills of a cell judged correct and wrong, and of the two legend swatches.
inline constexpr TColor clCorrectFill = RGB(220, 255, 220);
inline constexpr TColor clWrongFill = RGB(255, 220, 220);

class TForm1 : public TForm {
public:
    TXPManifest* XPManifest1 = nullptr;
    TXPManifest* XPManifest2 = nullptr;
    TLabel* L_tema = nullptr;
    TGroupBox* GroupBox1 = nullptr;
    TSpeedButton* SpeedButton2 = nullptr;
    TButton* B1 = nullptr;
    TImage* Image1 = nullptr;
    TLabel* Label1 = nullptr;
    TShape* Shape1 = nullptr;
    TLabel* Label2 = nullptr;
    TShape* Shape2 = nullptr;
    TLabel* Label3 = nullptr;
    TShape* Shape3 = nullptr;
    TLabel* Label4 = nullptr;
    TShape* Shape4 = nullptr;
    TLabel* Label5 = nullptr;
    TShape* Shape5 = nullptr;
    TLabel* Label6 = nullptr;
    TShape* Shape6 = nullptr;
    TLabel* Label7 = nullptr;
    TShape* Shape7 = nullptr;
    TLabel* Label8 = nullptr;
    TShape* Shape8 = nullptr;
    TLabel* Label9 = nullptr;
    TShape* Shape9 = nullptr;
    TLabel* Label10 = nullptr;
    TShape* Shape10 = nullptr;
    TLabel* Label11 = nullptr;
    TShape* Shape11 = nullptr;
    TLabel* Label12 = nullptr;
    TShape* Shape12 = nullptr;
    TLabel* Label13 = nullptr;
    TShape* Shape13 = nullptr;
    TLabel* Label14 = nullptr;
    TShape* Shape14 = nullptr;
    TLabel* Label15 = nullptr;
    TShape* Shape15 = nullptr;
    TLabel* Label16 = nullptr;
    TLabel* Label17 = nullptr;
    TShape* Shape16 = nullptr;
    TShape* Shape17 = nullptr;

    void FormCreate(TObject* Sender);
    void SpeedButton2Click(TObject* Sender);
    void B1Click(TObject* Sender);
    void Shape1MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void Shape2MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void Shape3MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void Shape4MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void Shape5MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void Shape6MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void Shape7MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void Shape8MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void Shape9MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void Shape10MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void Shape11MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void Shape12MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void Shape13MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void Shape14MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void Shape15MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);

    // Reads the window definition and binds its controls and handlers to the members above.
    explicit TForm1(TComponent* Owner);
    ~TForm1() override;

    // Turns on the accessible mode (ui/AccessibleDrill.h) for the rest of the window's life;
    // nothing when it is on already.
    void EnableAccessibleMode();
    bool AccessibleMode() const { return FAccessible != nullptr; }

    // Cell k is the pair Label<k>, Shape<k>; index k - 1 here.
    std::array<TShape*, 15> CellShapes() const;
    std::array<TLabel*, 15> CellLabels() const;

private:
    // Marks open cell k: the label comes above the shape and takes every further press, and the
    // shape is filled by the verdict on the number the label shows.
    void MarkCell(int k);

    std::unique_ptr<TAccessibleDrill> FAccessible;
};

// The main window, set by the application before its construction runs.
extern TForm1* Form1;
