#pragma once
// The contract window's print command: the invoice guard, the amount in words and the day
// text written back, the printer-switch prompt, then the whole printout to the contract port.
#include <QString>
#include <functional>

class frmSozles;

// What the print command takes from the contract window at the moment of printing.
struct SozlesmeBaskiIstegi {
    qlonglong sozlesmeID = 0;
    double odenecekTutar = 0;        // the net payout of the last computation
    QString gunYazisi;               // its day text
    std::function<void()> bekle;     // the window's pause between pages; empty: the port's own
};

// Runs every step; sabit chooses the fixed layout. True when the printout was written.
bool SozlesmeBas(const SozlesmeBaskiIstegi& istek, bool sabit);

// The two procedures of the contract window.
void SozlesmeYazdir(frmSozles* w);
void SozlesmeYazdirSabit(frmSozles* w);
