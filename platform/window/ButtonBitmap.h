#pragma once
// A push button of style BS_BITMAP shows a picture centred in place of its
// caption (scaled down when it is larger than the button), veiled while the
// button is disabled; null shows the caption again. The caller keeps the
// bitmap while the button shows it.

class CBitmap;
class CButton;

void SetButtonBitmap(CButton& button, const CBitmap* bitmap);
// The picture the button shows; null when none.
const CBitmap* GetButtonBitmap(CButton& button);
