/*
 * Turns the typed text and the chosen criterion into a parameterised LIKE statement, runs it,
 * sorts the rows and shows them in a grid. Choosing a row passes its MusteriNo to the opening
 * window through KisiBul and closes the dialog. The grid and rs_ refer to the same recordset, and
 * the selection reads whichever record is current in rs_. Both are replaced only after a query and
 * its sort have succeeded, so a failed search leaves the previous result usable.
 */
#include "customers/frmBul.h"

#include "core/Genel.h"
#include "customers/frmMusteri.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/Format.h"
#include "platform/Grid.h"
#include "platform/Windows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

// Both shapes of result begin with MusteriNo and AdSoyad in that order; the sort goes by the name
// AdSoyad and the grid set-up by the positions. A kriter other than 1 searches by name.
MusteriAramaSorgusu MusteriAramaSorgusuOlustur(int kriter, const QString& aranan, bool icinde)
{
    // The typed text's own % and _ are letters here; LIKE folds case by Turkish rules. A text
    // put into the box beyond its limit is searched by its first part.
    const QString t = db::likeLiteral(aranan.trimmed().left(kAramaUzunlugu));
    // With icinde the text ALİ becomes %ALİ%, without it ALİ%. The text was cut before its
    // wildcards were escaped, so the cut can't fall between an escape and its letter.
    const QString desen = icinde ? QStringLiteral("%") + t + QStringLiteral("%") : t + QStringLiteral("%");
    // The one pattern is bound three times, once for each question mark. The inner join leaves out
    // customers that have no MusteriQry row, and a customer whose three address columns are all
    // null matches no pattern, not even a bare %.
    if (kriter == 1)
        return {QStringLiteral("SELECT Musteri.MusteriNo, MusteriQry.Bulunacak AS AdSoyad, Musteri.Adres, "
                               "Musteri.Ilce, Musteri.Il_Ad FROM Musteri INNER JOIN MusteriQry "
                               "ON Musteri.MusteriNo = MusteriQry.MusteriNo "
                               "WHERE Musteri.Adres LIKE ? ESCAPE '\\' OR Musteri.Ilce LIKE ? ESCAPE '\\' "
                               "OR Musteri.Il_Ad LIKE ? ESCAPE '\\'"),
                {desen, desen, desen}};
    // Text of blanks alone counts as empty too. Without the LIKE, rows with a null Bulunacak are
    // listed as well.
    if (aranan.trimmed().isEmpty())   // every name matches: no pattern to test row by row
        return {QStringLiteral("SELECT MusteriNo, Bulunacak AS AdSoyad FROM MusteriQry"), {}};
    return {QStringLiteral("SELECT MusteriNo, Bulunacak AS AdSoyad FROM MusteriQry "
                           "WHERE Bulunacak LIKE ? ESCAPE '\\'"),
            {desen}};
}

// acan_ is a plain pointer. Without a separate parent, acan is the dialog's parent and outlives
// it; with one, the caller has to keep acan alive for as long as a row can be chosen.
frmBul::frmBul(frmMusteri* acan, QWidget* parent) : QDialog(parent ? parent : acan), acan_(acan)
{
    setObjectName(QStringLiteral("frmBul"));
    setWindowTitle(QStringLiteral("Müşteri Bul"));
    setModal(true);

    cmbKriter = new QComboBox(this);
    cmbKriter->setObjectName(QStringLiteral("cmbKriter"));
    txtAranacak = new QLineEdit(this);
    txtAranacak->setObjectName(QStringLiteral("txtAranacak"));
    chkAraTip = new QCheckBox(QStringLiteral("İçinde .... Geçen Kayıtları Listele"), this);
    chkAraTip->setObjectName(QStringLiteral("chkAraTip"));
    chkAraTip->setChecked(true);
    cmdAra = new QPushButton(QStringLiteral("Ara"), this);
    cmdAra->setObjectName(QStringLiteral("cmdAra"));
    lblcount = new QLabel(this);
    lblcount->setObjectName(QStringLiteral("lblcount"));
    grdSonuc = new ui::DataGrid(this);
    grdSonuc->setObjectName(QStringLiteral("grdSonuc"));
    grdSonuc->hide();
    cmdSec = new QPushButton(QStringLiteral("Seç"), this);
    cmdSec->setObjectName(QStringLiteral("cmdSec"));
    cmdVazgec = new QPushButton(QStringLiteral("Vazgeç"), this);
    cmdVazgec->setObjectName(QStringLiteral("cmdVazgec"));
    // Buttons in a QDialog are auto-default at first, and one with the focus would then take Enter
    // away from the search.
    for (QPushButton* b : {cmdAra, cmdSec, cmdVazgec})
        b->setAutoDefault(false);
    cmdAra->setDefault(true);   // Enter in the search box searches

    auto* ana = new QVBoxLayout(this);
    auto* kriter = new QHBoxLayout;
    kriter->addWidget(new QLabel(QStringLiteral("Arama Kriteri "), this));
    kriter->addWidget(cmbKriter, 1);
    kriter->addStretch(1);
    ana->addLayout(kriter);
    auto* metin = new QHBoxLayout;
    metin->addWidget(txtAranacak, 1);
    metin->addWidget(cmdAra);
    ana->addLayout(metin);
    auto* tip = new QHBoxLayout;
    tip->addWidget(chkAraTip);
    tip->addStretch(1);
    tip->addWidget(lblcount);
    ana->addLayout(tip);
    ana->addWidget(grdSonuc, 1);
    // While the grid is hidden this spacer takes the free height and keeps the search rows at the
    // top. Once the grid shows, its stretch of 1 wins over the 0 here.
    ana->addStretch(0);
    auto* alt = new QHBoxLayout;
    alt->addStretch(1);
    alt->addWidget(cmdSec);
    alt->addWidget(cmdVazgec);
    ana->addLayout(alt);

    // The positions of these items are the kriter values: 0 searches names, 1 addresses.
    // Reordering them would change which statement is run.
    cmbKriter->addItem(QStringLiteral("Ad Soyad"));
    cmbKriter->addItem(QStringLiteral("Adres"));
    cmbKriter->setCurrentIndex(0);

    ui::setKeyFilter(txtAranacak, [](int16_t k) { return BuyukHarf(k); });
    // Longer than any name or address, and far inside what the pattern engine takes.
    ui::setTypingLimit(txtAranacak, kAramaUzunlugu);

    connect(cmdAra, &QPushButton::clicked, this, [this] { cmdAra_Click(); });
    connect(cmdSec, &QPushButton::clicked, this, [this] { cmdSec_Click(); });
    connect(cmdVazgec, &QPushButton::clicked, this, [this] { reject(); });
    connect(grdSonuc, &ui::DataGrid::rowDoubleClicked, this, [this] { cmdSec_Click(); });

    resize(ui::twipsToPixels(7530), ui::twipsToPixels(5445));
}

frmBul::~frmBul()
{
    // The grid is a child widget, deleted by the base destructor after rs_ has already been
    // released. Detaching it first ends its use of the records while both still exist.
    grdSonuc->setDataSource(nullptr);
}

void frmBul::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Later shows keep the place the operator moved the dialog to.
    if (yerlesti_)
        return;
    yerlesti_ = true;
    txtAranacak->setFocus();   // the operator types at once
    // Centred on the main window, 400 twips above its middle.
    if (QMainWindow* ana = ui::frame()) {
        const QRect f = ana->frameGeometry();
        // With a main window 1000 wide and a dialog 500 wide, sol is 500 - 250 = 250, counted from
        // the main window's left edge.
        const int sol = f.width() / 2 - frameGeometry().width() / 2;
        const int ust = f.height() / 2 - frameGeometry().height() / 2 - ui::twipsToPixels(400);
        move(f.topLeft() + QPoint(sol, ust));
    }
}

void frmBul::cmdAra_Click()
{
    // Read once, so that the columns set up below fit the statement that was run.
    const int kriter = cmbKriter->currentIndex();
    const MusteriAramaSorgusu q = MusteriAramaSorgusuOlustur(kriter, txtAranacak->text(), chkAraTip->isChecked());
    db::RecordsetPtr yeni;
    try {
        yeni = db::Baglanti().query(q.sql, q.parametreler);
        // Ordered by the name in Turkish order here, by sort keys: several times faster than
        // the same ORDER BY over the saved query.
        yeni->sort(QStringLiteral("AdSoyad"));
    } catch (const db::Error& e) {
        ui::MsgBox(e.description(), ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("HATA"));
        return;
    }
    // The grid moves to the new records before rs_ lets go of the old ones.
    grdSonuc->setDataSource(yeni);
    rs_ = yeni;
    lblcount->setText(ui::formatPattern(qlonglong(rs_->recordCount()), QStringLiteral("#,###"))
                      + QStringLiteral(" Adet Kayıt Listelendi"));

    // The number stays in the recordset for cmdSec_Click but is of no use to the operator. Columns
    // 2 to 4 exist only in the address search, so they are touched only for kriter 1.
    grdSonuc->setColumnVisible(0, false);
    grdSonuc->setColumnWidthTwips(0, 0);
    grdSonuc->setColumnCaption(1, QStringLiteral("Ad Soyad"));
    grdSonuc->setColumnWidthTwips(1, 3500);
    if (kriter == 1) {
        grdSonuc->setColumnCaption(2, QStringLiteral("Adres"));
        grdSonuc->setColumnWidthTwips(2, 2000);
        grdSonuc->setColumnCaption(3, QStringLiteral("İlçe"));
        grdSonuc->setColumnWidthTwips(3, 1500);
        grdSonuc->setColumnCaption(4, QStringLiteral("Şehir"));
        grdSonuc->setColumnWidthTwips(4, 1500);
    }
    grdSonuc->show();
}

void frmBul::cmdSec_Click()
{
    // Before the first search, or with no current record, the dialog just closes without calling
    // KisiBul.
    if (rs_ && !rs_->bof() && !rs_->eof() && acan_) {
        const qint32 no = static_cast<qint32>(rs_->value(QStringLiteral("MusteriNo")).toLongLong());
        acan_->KisiBul(no);
    }
    accept();
}
