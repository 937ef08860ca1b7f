/*
 * Runs one message dialog that serves as an information box, a question or an error choice. The
 * caller sets infoMode and errorMode before the showing; onShow turns them into a set of visible
 * buttons. A click stores its answer in questionAnswer or errorChoice and then calls close(), so
 * the caller reads the field once the modal showing has returned.
 */
#include "TDialog.h"

namespace kasomir {

TDialog::TDialog(std::function<int()> modelKase) : modelKase_(std::move(modelKase))
{
    tekst.setReadOnly(true);
    BtnErrStop.setVisible(false);
    connect(&Button1, &Button::clicked, this, &TDialog::Button1Click);
    connect(&Button2, &Button::clicked, this, &TDialog::Button2Click);
    connect(&BtnErrOk, &Button::clicked, this, &TDialog::BtnErrOkClick);
    connect(&BtnErrStop, &Button::clicked, this, &TDialog::BtnErrStopClick);
    connect(&BtnRepeat, &Button::clicked, this, &TDialog::BtnRepeatClick);
    connect(&BtnOK, &Button::clicked, this, &TDialog::BtnOKClick);
}

void TDialog::onShow()
{
    // A showing that ends without a click on Button1 reads as "Otkaz".
    questionAnswer = 0;
    // The empty function is tested first, because calling an empty std::function throws.
    const bool printer = modelKase_ && modelKase_() == 4;
    const bool information = infoMode == 1;
    // infoMode outranks errorMode: with both at 1 the dialog is information, with both at 0 a
    // question.
    const bool error = !information && errorMode == 1;
    const bool question = !information && !error;

    BtnOK.setVisible(information);
    Button1.setVisible(question);
    Button2.setVisible(question);
    BtnErrOk.setVisible(error);
    BtnRepeat.setVisible(error);
    if (information)
        BtnErrStop.setVisible(false);
    else if (printer)
        BtnErrStop.setVisible(error);
    // Other model codes: "Zaustavi" stays as the device link left it.
}

void TDialog::Button1Click()
{
    questionAnswer = 1;
    close();
}

void TDialog::Button2Click()
{
    questionAnswer = 0;
    close();
}

void TDialog::BtnErrOkClick()
{
    errorChoice = 1;
    close();
}

void TDialog::BtnErrStopClick()
{
    errorChoice = 2;
    close();
}

void TDialog::BtnRepeatClick()
{
    errorChoice = 3;
    close();
}

void TDialog::BtnOKClick() { close(); }

} // namespace kasomir
