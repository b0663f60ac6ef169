/*
 * Shows Form1 on an in-memory display and pumps messages before keeping its window; the destructor
 * destroys the components, then clears the Form1 pointer.
 */
#include "tests/ui/Form1Session.h"

#include "toolkit/pictures/GIFImage.h"

TForm1Session::TForm1Session() {
    RegisterGIFImage();
    auto display = std::make_unique<THeadlessDisplay>();
    Display = display.get();
    App.SetDisplay(std::move(display));
    App.CreateForm(Form1);
    Form1->Show();
    App.ProcessMessages();
    Window = Display->LastWindow();
}

TForm1Session::~TForm1Session() {
    App.DestroyComponents();
    Form1 = nullptr;
}
