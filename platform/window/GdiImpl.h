#pragma once
// Inside the window layer: the toolkit objects behind the drawing objects.
// Names the toolkit's classes without including them.

#include "platform/window/DC.h"

class QImage;
class QFont;
class QColor;
class QPainter;
class QIcon;

QColor ToQColor(COLORREF color);
COLORREF FromQColor(const QColor& color);
QFont ToQFont(const CFont* font);
// The picture of a bitmap; null when it holds none.
QImage* BitmapImage(const CBitmap& bitmap);
void SetBitmapImage(CBitmap& bitmap, const QImage& image);
// What a context draws through; null when it only measures.
QPainter* PainterOf(const CDC& dc);
