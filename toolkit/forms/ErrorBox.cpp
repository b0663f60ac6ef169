// The application's error box: the message form shown modally, with the loop running for it
// alone until it is dismissed.

#include "toolkit/forms/Application.h"
#include "toolkit/forms/Form.h"
#include "toolkit/forms/MessageForm.h"

void TApplication::ShowErrorBox(const std::string& caption, const std::string& text) {
    auto box = std::make_unique<TMessageForm>(this, caption, text);
    // The box takes the input: whatever was under way in the other windows ends here, since
    // their releases and key-ups will reach the box or nothing. Left alone, a press whose
    // handler raised this error would keep the mouse on its control after the box is gone.
    for (TForm* form : FForms) {
        form->CancelInput();
    }
    TForm* outerModal = FModalForm;
    FModalForm = box.get();
    box->Show();
    while (box->Showing() && DispatchNext(true)) {
    }
    FModalForm = outerModal;
}

void TApplication::ShowException(const std::exception& error) {
    ShowErrorBox(FTitle, error.what());
}
