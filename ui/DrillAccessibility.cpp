/*
 * Builds the tree a screen reader walks: the application's node at the root, the form below it,
 * and a grid node holding one node per cell. The nodes keep references to the live form and
 * controls and work out names, states and boxes at each query, so marking a cell needs no update
 * here, but the form must outlive the tree. Actions run the other way, from a cell's node through
 * PressCellAtMiddle to the shape's mouse handler.
 */
#include "ui/DrillAccessibility.h"

#include "exercise/ExerciseTask.h"
#include "toolkit/access/ControlNodes.h"
#include "toolkit/controls/WinControl.h"
#include "ui/CellPress.h"
#include "ui/Unit1.h"

#include <cstddef>
#include <string>

namespace {

// Cell k: its label's number, its shape's box and state.
class TCellNode final : public TAccessibleNode {
public:
    // k must be 1 to 15, since it is turned into an array index unchecked: cell 15 reads index 14.
    TCellNode(TForm1& form, int k)
        : FForm(form), FK(k), FShape(*form.CellShapes()[std::size_t(k - 1)]),
          FLabel(*form.CellLabels()[std::size_t(k - 1)]) {}

    TAccessibleRole Role() const override { return TAccessibleRole::PushButton; }
    std::string Name() const override { return FLabel.Caption(); }
    // A marked cell's shape has the solid brush of its fill; the verdict is the rule's on the
    // number shown, as the fill's was.
    std::string Description() const override {
        if (FShape.Brush.Style() != bsSolid) {
            return {};
        }
        return JudgeNumber(FLabel.Caption()) == vdCorrect ? "верно" : "неверно";
    }
    TAccessibleStates States() const override {
        TAccessibleStates states = StatesOfControl(FShape);
        // In the accessible mode the cell's key stop takes the focus for it.
        if (const auto* stop = dynamic_cast<const TWinControl*>(
                FForm.FindComponent("CellKeys" + std::to_string(FK)))) {
            const TAccessibleStates stopStates = StatesOfControl(*stop);
            states.Set(TAccessibleState::Focusable, stopStates.Has(TAccessibleState::Focusable))
                .Set(TAccessibleState::Focused, stopStates.Has(TAccessibleState::Focused));
        }
        return states;
    }
    TRect Box() const override { return WindowBoxOf(FShape); }
    TForm* Form() const override { return &FForm; }
    const TControl* Control() const override { return &FShape; }
    std::vector<std::string> Actions() const override { return {"click"}; }
    bool DoAction(int index) override {
        if (index != 0) {
            return false;
        }
        // True tells that the action exists, not that the cell was judged: a marked cell ignores
        // the press and still gives true.
        PressCellAtMiddle(FForm, FK);
        return true;
    }

private:
    TForm1& FForm;
    int FK;
    TShape& FShape;
    TLabel& FLabel;
};

// The fifteen cells, under the heading's name.
class TGridNode final : public TAccessibleNode {
public:
    explicit TGridNode(TForm1& form) : FForm(form) {
        for (int k = 1; k <= int(form.CellShapes().size()); ++k) {
            Adopt(std::make_unique<TCellNode>(form, k));
        }
    }
    TAccessibleRole Role() const override { return TAccessibleRole::Panel; }
    std::string Name() const override { return FForm.L_tema->Caption(); }
    TAccessibleStates States() const override { return StatesOfControl(*FForm.Shape1); }
    TRect Box() const override {
        const auto shapes = FForm.CellShapes();
        // Spans from the first cell's top left to the last one's bottom right, which covers the
        // grid only while cells 1 and 15 lie at opposite corners.
        const TRect first = WindowBoxOf(*shapes.front());
        const TRect last = WindowBoxOf(*shapes.back());
        return {first.Left, first.Top, last.Right, last.Bottom};
    }
    TForm* Form() const override { return &FForm; }
    const TControl* LabelledBy() const override { return FForm.L_tema; }

private:
    TForm1& FForm;
};

} // namespace

std::unique_ptr<TAccessibleNode> DrillAccessibleTree(TApplication& application, TForm1& form) {
    const auto labels = form.CellLabels();
    auto root = std::make_unique<TApplicationNode>(application);
    root->Adopt(ExposeForm(form, [&form, labels](TControl& control) {
        TExposure exposure;
        // Label1 is also among labels, so this test must come first; otherwise it would be hidden
        // and the grid would have no place in the tree.
        if (&control == form.Label1) {
            exposure.Kind = TExposure::Replaced;
            exposure.Node = std::make_unique<TGridNode>(form);
        } else if (std::find(labels.begin(), labels.end(), &control) != labels.end()) {
            exposure.Kind = TExposure::Hidden;
        }
        return exposure;
    }));
    return root;
}
