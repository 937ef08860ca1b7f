/*
 * Cuts the typed text into lines in the chosen style and hands them to the device link, asking for
 * showing and closing only through signals.
 */
#include "frontoffice/TFrmFreeText.h"

namespace kasomir {

TFrmFreeText::TFrmFreeText(FreeTextLink& link) : link_(link)
{
    RadioButton::exclusive({&rbNormal, &rbBold});
    rbNormal.setChecked(true);
    connect(&BtnOK, &Button::clicked, this, &TFrmFreeText::BtnOKClick);
    connect(&BtnOtkaz, &Button::clicked, this, &TFrmFreeText::BtnOtkazClick);
}

void TFrmFreeText::otvori(bool selectNormal)
{
    link_.clearBillSending();
    Memo1.clear();
    if (selectNormal)
        rbNormal.setChecked(true);
    emit showRequested();
}

void TFrmFreeText::BtnOKClick()
{
    // The lines are cut before the memo is cleared; the other way round an empty text would be
    // sent.
    const QVector<FreeTextLine> lines = cutFreeText(Memo1.text(), rbBold.checked());
    Memo1.clear();
    link_.beginFreeText(lines);
    emit closeRequested();
}

void TFrmFreeText::BtnOtkazClick()
{
    Memo1.clear();
    emit closeRequested();
}

} // namespace kasomir
