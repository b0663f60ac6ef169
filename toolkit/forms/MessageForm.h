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

private:
    TLabel* FText = nullptr;
    TButton* FOkButton = nullptr;
};
