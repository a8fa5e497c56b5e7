#pragma once
// The income report's layout: the listed contracts with their date range, sums and pages.
#include "platform/Report.h"

// The layout, unbound; the window binds its rows and sets "lblTarihler" in Section4.
rpt::Report rptSozlesmeler();
