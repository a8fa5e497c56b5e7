#pragma once
// Rounding decided on the decimal text of a double, not on its binary value, so that
// amounts typed or stored as 2.625, 1.005 or 0.125 round the way they read. The decimal
// text is the shortest one that reads back as the same double, cut to 15 significant
// digits when the rounding place lies within them (so 0.1 + 0.2 counts as 0.3).
// Neither printf nor the locale is involved.
#include <QLocale>
#include <QString>

// Half to the even neighbour: YuvarlaCift(2.625, 2) = 2.62, YuvarlaCift(0.125, 2) = 0.12.
double YuvarlaCift(double v, int decimals);
// Half away from zero: YuvarlaYukari(1.005, 2) = 1.01, YuvarlaYukari(-2.625, 2) = -2.63.
double YuvarlaYukari(double v, int decimals);

// v rounded half away from zero to `decimals` places and written in the user's number
// format (ui::userLocale()) with digit grouping, a leading zero below 1, the locale's
// minus sign for a negative value (never for one that rounds to zero) and exactly
// `decimals` decimals: SayiBicim(-1234.567, 2) = "-1.234,57" in a Turkish format.
QString SayiBicim(double v, int decimals);
QString SayiBicim(double v, int decimals, const QLocale& locale);
