/*
 * Runs the drill's window as a cycle of setting a task and judging cells. B1Click reopens the
 * fifteen cells, draws a new task and writes its numbers into the labels; a press on an open cell
 * then goes through that cell's handler to MarkCell, which judges the number shown and closes the
 * cell until the next task. FormCreate starts the first cycle by clicking B1 itself. When the
 * accessible mode is on, both steps report to FAccessible after the ordinary controls have been
 * updated.
 */
#include "ui/Unit1.h"

#include "exercise/ExerciseTask.h"
#include "general/Conversion.h"
#include "toolkit/forms/FormBindings.h"
#include "ui/AccessibleDrill.h"

#include <array>

TForm1* Form1 = nullptr;

namespace {

// The window definition's components and handlers, by the names it gives them.
const TFormBindings& Form1Bindings() {
    // Built once, on the first call, and shared by every later one; the lambda lets the table be
    // filled and still be const.
    static const TFormBindings bindings = [] {
        TFormBindings b;
        b.Field("XPManifest1", &TForm1::XPManifest1)
            .Field("XPManifest2", &TForm1::XPManifest2)
            .Field("L_tema", &TForm1::L_tema)
            .Field("GroupBox1", &TForm1::GroupBox1)
            .Field("SpeedButton2", &TForm1::SpeedButton2)
            .Field("B1", &TForm1::B1)
            .Field("Image1", &TForm1::Image1)
            .Field("Label1", &TForm1::Label1)
            .Field("Shape1", &TForm1::Shape1)
            .Field("Label2", &TForm1::Label2)
            .Field("Shape2", &TForm1::Shape2)
            .Field("Label3", &TForm1::Label3)
            .Field("Shape3", &TForm1::Shape3)
            .Field("Label4", &TForm1::Label4)
            .Field("Shape4", &TForm1::Shape4)
            .Field("Label5", &TForm1::Label5)
            .Field("Shape5", &TForm1::Shape5)
            .Field("Label6", &TForm1::Label6)
            .Field("Shape6", &TForm1::Shape6)
            .Field("Label7", &TForm1::Label7)
            .Field("Shape7", &TForm1::Shape7)
            .Field("Label8", &TForm1::Label8)
            .Field("Shape8", &TForm1::Shape8)
            .Field("Label9", &TForm1::Label9)
            .Field("Shape9", &TForm1::Shape9)
            .Field("Label10", &TForm1::Label10)
            .Field("Shape10", &TForm1::Shape10)
            .Field("Label11", &TForm1::Label11)
            .Field("Shape11", &TForm1::Shape11)
            .Field("Label12", &TForm1::Label12)
            .Field("Shape12", &TForm1::Shape12)
            .Field("Label13", &TForm1::Label13)
            .Field("Shape13", &TForm1::Shape13)
            .Field("Label14", &TForm1::Label14)
            .Field("Shape14", &TForm1::Shape14)
            .Field("Label15", &TForm1::Label15)
            .Field("Shape15", &TForm1::Shape15)
            .Field("Label16", &TForm1::Label16)
            .Field("Label17", &TForm1::Label17)
            .Field("Shape16", &TForm1::Shape16)
            .Field("Shape17", &TForm1::Shape17);
        // Handlers are looked up by these strings too, so renaming a method here must leave its
        // string as the window definition has it.
        b.Handler("FormCreate", &TForm1::FormCreate)
            .Handler("SpeedButton2Click", &TForm1::SpeedButton2Click)
            .Handler("B1Click", &TForm1::B1Click)
            .Handler("Shape1MouseDown", &TForm1::Shape1MouseDown)
            .Handler("Shape2MouseDown", &TForm1::Shape2MouseDown)
            .Handler("Shape3MouseDown", &TForm1::Shape3MouseDown)
            .Handler("Shape4MouseDown", &TForm1::Shape4MouseDown)
            .Handler("Shape5MouseDown", &TForm1::Shape5MouseDown)
            .Handler("Shape6MouseDown", &TForm1::Shape6MouseDown)
            .Handler("Shape7MouseDown", &TForm1::Shape7MouseDown)
            .Handler("Shape8MouseDown", &TForm1::Shape8MouseDown)
            .Handler("Shape9MouseDown", &TForm1::Shape9MouseDown)
            .Handler("Shape10MouseDown", &TForm1::Shape10MouseDown)
            .Handler("Shape11MouseDown", &TForm1::Shape11MouseDown)
            .Handler("Shape12MouseDown", &TForm1::Shape12MouseDown)
            .Handler("Shape13MouseDown", &TForm1::Shape13MouseDown)
            .Handler("Shape14MouseDown", &TForm1::Shape14MouseDown)
            .Handler("Shape15MouseDown", &TForm1::Shape15MouseDown);
        return b;
    }();
    return bindings;
}

} // namespace

// The two cell arrays and the mouse handlers are written out for fifteen cells. A larger CellCount
// would send the caption loop in B1Click past the end of its array.
static_assert(CellCount == 15);

TForm1::TForm1(TComponent* Owner) : TForm(Owner) {
    // The control pointers are null until this call binds them, so nothing that touches a cell may
    // come before it.
    LoadDefinition("TForm1", Form1Bindings());
}

// Defined here, where TAccessibleDrill is a complete type: the header only declares it, and
// unique_ptr needs the full type to delete it.
TForm1::~TForm1() = default;

// The order matters: index k - 1 must hold the shape of cell k, and CellLabels must match it, or a
// press would judge one cell and fill another.
std::array<TShape*, 15> TForm1::CellShapes() const {
    return {Shape1, Shape2,  Shape3,  Shape4,  Shape5,  Shape6,  Shape7, Shape8,
            Shape9, Shape10, Shape11, Shape12, Shape13, Shape14, Shape15};
}

std::array<TLabel*, 15> TForm1::CellLabels() const {
    return {Label1, Label2,  Label3,  Label4,  Label5,  Label6,  Label7, Label8,
            Label9, Label10, Label11, Label12, Label13, Label14, Label15};
}

void TForm1::EnableAccessibleMode() {
    // A second call keeps the existing object, along with whatever state it has built up.
    if (FAccessible == nullptr) {
        FAccessible = std::make_unique<TAccessibleDrill>(*this);
    }
}

// A clear brush turns solid when given its colour.
void TForm1::MarkCell(int k) {
    TShape& shape = *CellShapes()[std::size_t(k - 1)];
    // With the shape behind its label, further presses land on the label, so a cell is judged once
    // per task.
    shape.SendToBack();
    // The verdict comes from the caption, not from TaskNumber(k), so the label's text must stay a
    // plain number that JudgeNumber can read.
    const bool correct = JudgeNumber(CellLabels()[std::size_t(k - 1)]->Caption()) == vdCorrect;
    shape.Brush.SetColor(correct ? clCorrectFill : clWrongFill);
    if (FAccessible != nullptr) {
        // Passes on the verdict already used for the fill, so that the number is not judged twice.
        FAccessible->CellJudged(k, correct);
    }
}

void TForm1::FormCreate(TObject* /*Sender*/) {
    // Goes through the global and not through this, so Form1 must already point to the window when
    // this handler runs.
    Form1->SetTop(40);
    Form1->SetLeft(120);
    Form1->SetDoubleBuffered(true);
    // The first task takes the same path as every later one, through the click handler bound to
    // B1.
    B1->Click();
    // The legend swatches are not in CellShapes, so B1Click never clears them and one filling is
    // enough.
    Shape16->Brush.SetColor(clCorrectFill);
    Shape17->Brush.SetColor(clWrongFill);
}

void TForm1::SpeedButton2Click(TObject* /*Sender*/) {
    Close();
}

void TForm1::B1Click(TObject* /*Sender*/) {
    for (TShape* shape : CellShapes()) {
        // The shape is about to cover its label, and a clear brush keeps the number visible
        // through it.
        shape->Brush.SetStyle(bsClear);
        // In front again, the shape receives the next press, which makes the cell open whether or
        // not it was marked before.
        shape->BringToFront();
    }
    // Must come before the captions are written, as TaskNumber would otherwise still give the
    // numbers of the previous task.
    NewTask();
    auto labels = CellLabels();
    for (int k = 1; k <= CellCount; ++k) {
        // Cells count from 1 and the array from 0: cell 1 fills labels[0] and cell 15 fills
        // labels[14].
        labels[static_cast<std::size_t>(k - 1)]->SetCaption(TaskNumber(k));
    }
    if (FAccessible != nullptr) {
        // Comes last, when all the cells are open and show their new numbers.
        FAccessible->TaskSet();
    }
}

// Each cell has its own handler, bound to its own pair of controls.
void TForm1::Shape1MouseDown(TObject*, TMouseButton, TShiftState, int, int) {
    MarkCell(1);
}
void TForm1::Shape2MouseDown(TObject*, TMouseButton, TShiftState, int, int) {
    MarkCell(2);
}
void TForm1::Shape3MouseDown(TObject*, TMouseButton, TShiftState, int, int) {
    MarkCell(3);
}
void TForm1::Shape4MouseDown(TObject*, TMouseButton, TShiftState, int, int) {
    MarkCell(4);
}
void TForm1::Shape5MouseDown(TObject*, TMouseButton, TShiftState, int, int) {
    MarkCell(5);
}
void TForm1::Shape6MouseDown(TObject*, TMouseButton, TShiftState, int, int) {
    MarkCell(6);
}
void TForm1::Shape7MouseDown(TObject*, TMouseButton, TShiftState, int, int) {
    MarkCell(7);
}
void TForm1::Shape8MouseDown(TObject*, TMouseButton, TShiftState, int, int) {
    MarkCell(8);
}
void TForm1::Shape9MouseDown(TObject*, TMouseButton, TShiftState, int, int) {
    MarkCell(9);
}
void TForm1::Shape10MouseDown(TObject*, TMouseButton, TShiftState, int, int) {
    MarkCell(10);
}
void TForm1::Shape11MouseDown(TObject*, TMouseButton, TShiftState, int, int) {
    MarkCell(11);
}
void TForm1::Shape12MouseDown(TObject*, TMouseButton, TShiftState, int, int) {
    MarkCell(12);
}
void TForm1::Shape13MouseDown(TObject*, TMouseButton, TShiftState, int, int) {
    MarkCell(13);
}
void TForm1::Shape14MouseDown(TObject*, TMouseButton, TShiftState, int, int) {
    MarkCell(14);
}
void TForm1::Shape15MouseDown(TObject*, TMouseButton, TShiftState, int, int) {
    // The highest number MarkCell may be given: it uses index 14, the last in both arrays, and
    // checks no range itself.
    MarkCell(15);
}
