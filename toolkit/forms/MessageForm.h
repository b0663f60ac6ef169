#pragma once

// The toolkit's message box: an error icon, the text and an OK button in a small dialog window
// of its own, centred on the screen. The application shows it modally.

#include "toolkit/forms/Form.h"

#include <string>

class TButton;
class TLabel;

class TMessageForm : public TForm {
public:
    TMessageForm(TComponent* owner, const std::string& caption, const std::string& text);

    TLabel* Text() const { return FText; }
    TButton* OkButton() const { return FOkButton; }

    // Lays the box out anew at the new factor: the text wraps at the scaled width, and the
    // button and the window follow the text's new height.
    void ChangeScale(int m, int d) override;

private:
    // Places the parts and sizes the window at the window's scale factor.
    void Arrange();

    TControl* FIcon = nullptr;
    TLabel* FText = nullptr;
    TButton* FOkButton = nullptr;
};
