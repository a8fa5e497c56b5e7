/*
 * Maintains the Kur table of daily currency rates. Loading first adds zero-rate rows for days and
 * currencies that have none, then lists the table in the grid. A double click copies the current
 * record to the edit line, and saving writes the two rates back under that date and currency and
 * requeries the list. showEvent and Form_Activate share yuklendi_, so the load runs once,
 * whichever comes first. A failed load sets hata_, and the activation handler then closes the
 * window.
 */
#include "customers/frmDovizTanim.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "core/Genel.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/Format.h"
#include "platform/Grid.h"
#include "platform/Windows.h"

// GROUP BY folds the spellings of a code together and MIN picks one of them to store: two
// documents due the same day in usd and USD add one row. A null currency fails the <> test and
// adds nothing. Running it again with unchanged data adds no rows, because NOT EXISTS finds those
// already there.
long long EksikKurlariEkle(db::Connection& c)
{
    // One row per day and currency; currencies compare without regard to case, as codes
    // typed in either case name the same currency.
    static const char* const kaynaklar[] = {
        "INSERT INTO Kur (Tarih, Doviz, Kur, CaprazKur) "
        "SELECT d.Odenmesi, MIN(d.Doviz), 0, 0 FROM SozlesmeDetay d "
        "WHERE d.Doviz <> 'TRL' COLLATE TR_NOCASE AND d.Odenmesi IS NOT NULL "
        "AND NOT EXISTS (SELECT 1 FROM Kur k WHERE k.Tarih = d.Odenmesi "
        "AND k.Doviz = d.Doviz COLLATE TR_NOCASE) "
        "GROUP BY d.Odenmesi, d.Doviz COLLATE TR_NOCASE",
        "INSERT INTO Kur (Tarih, Doviz, Kur, CaprazKur) "
        "SELECT s.Tarih, MIN(s.Doviz), 0, 0 FROM Sozlesme s "
        "WHERE s.Doviz <> 'TRL' COLLATE TR_NOCASE AND s.Tarih IS NOT NULL "
        "AND NOT EXISTS (SELECT 1 FROM Kur k WHERE k.Tarih = s.Tarih "
        "AND k.Doviz = s.Doviz COLLATE TR_NOCASE) "
        "GROUP BY s.Tarih, s.Doviz COLLATE TR_NOCASE",
    };
    // The commit comes only after both inserts have succeeded. The contract insert runs second and
    // sees the rows the document insert has just added, so a day and currency found in both tables
    // gets one row, not two.
    db::Transaction t(c);
    long long n = 0;
    for (const char* sql : kaynaklar)
        n += c.exec(QString::fromLatin1(sql));
    t.commit();
    return n;
}

long long KurGuncelle(db::Connection& c, const QString& tarih, const QString& doviz,
                      double kur, double caprazKur)
{
    // The day from the box's characters: 1-2 day, 4-5 month, 7-10 year.
    const QString gun = tarih.mid(6, 4) + QLatin1Char('-') + tarih.mid(3, 2) + QLatin1Char('-') + tarih.mid(0, 2);
    // The text 31/12/2004 is compared as 2004-12-31. An empty date box gives just two hyphens,
    // which match no such day, and the result is then 0 rows, not an error. The currency test
    // ignores case, so rows that differ only in the spelling of the code get the same rates.
    return c.exec(QStringLiteral("UPDATE Kur SET Kur = ?, CaprazKur = ? "
                                 "WHERE Tarih = ? AND Doviz = ? COLLATE TR_NOCASE"),
                  {kur, caprazKur, gun, doviz});
}

frmDovizTanim::frmDovizTanim(QWidget* parent) : QWidget(parent)
{
    // The widgets have to exist before an activation can be handled, since Form_Activate may run
    // the load, which fills cmbDoviz and the grid.
    kur();
    ui::onActivated(this, [this] { Form_Activate(); });
}

frmDovizTanim::~frmDovizTanim()
{
    // rs_ is released before the base destructor deletes the child grid, so the grid has to give
    // up the records here.
    DataGrid1->setDataSource(nullptr);
}

void frmDovizTanim::kur()
{
    setObjectName(QStringLiteral("frmDovizTanim"));
    setWindowTitle(QStringLiteral("Döviz Kur Bilgisi Giriş Ekranı"));

    auto etiket = [this](const char* ad, const char* metin) {
        auto* l = new QLabel(QString::fromUtf8(metin), this);
        l->setObjectName(QString::fromLatin1(ad));
        return l;
    };
    auto kutu = [this](const char* ad) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(ad));
        return e;
    };
    lblTarih = etiket("lblTarih", "Tarih");
    txtTarih = kutu("txtTarih");
    // Date and currency are filled from a grid row and pick the record that KurGuncelle writes.
    // Editing them would aim the save at another row.
    ui::setLocked(txtTarih, true);
    lblDoviz = etiket("lblDoviz", "Döviz");
    cmbDoviz = new QComboBox(this);
    cmbDoviz->setObjectName(QStringLiteral("cmbDoviz"));
    ui::setLocked(cmbDoviz, true);
    lblKur = etiket("lblKur", "Kur");
    txtKur = kutu("txtKur");
    lblCaprazKur = etiket("lblCaprazKur", "Çapraz Kur");
    txtCaprazKur = kutu("txtCaprazKur");
    cmdSave = new QPushButton(QStringLiteral("Güncelle"), this);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    DataGrid1 = new ui::DataGrid(this);
    DataGrid1->setObjectName(QStringLiteral("DataGrid1"));
    cmdExit = new QPushButton(QStringLiteral("Çıkış"), this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    // Çıkış opts out of validation, so an unreadable rate need not be put right just to leave.
    ui::setCausesValidation(cmdExit, false);

    // The edit line fills the window's width: the date fits its ten characters, the rates share the rest.
    txtTarih->setMinimumWidth(txtTarih->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")));
    cmbDoviz->setMaximumWidth(ui::twipsToPixels(1000));
    txtKur->setMinimumWidth(ui::twipsToPixels(900));
    txtCaprazKur->setMinimumWidth(ui::twipsToPixels(900));
    // A lira rate of before 2005 runs to millions with its four decimals.
    ui::setTypicalText(txtKur, QStringLiteral("9.999.999,9999"));
    ui::setTypicalText(txtCaprazKur, QStringLiteral("9.999,9999"));

    auto* satir = new QHBoxLayout;
    satir->setSpacing(4);
    for (QWidget* w : std::initializer_list<QWidget*>{lblTarih, txtTarih, lblDoviz, cmbDoviz, lblKur, txtKur,
                                                     lblCaprazKur, txtCaprazKur, cmdSave})
        satir->addWidget(w, w == txtKur || w == txtCaprazKur ? 1 : 0);
    auto* alt = new QHBoxLayout;
    alt->addStretch(1);
    alt->addWidget(cmdExit);
    auto* v = new QVBoxLayout(this);
    v->addLayout(satir);
    v->addWidget(DataGrid1, 1);
    v->addLayout(alt);

    setTabOrder(txtTarih, cmbDoviz);
    setTabOrder(cmbDoviz, txtKur);
    setTabOrder(txtKur, txtCaprazKur);
    setTabOrder(txtCaprazKur, cmdSave);
    setTabOrder(cmdSave, DataGrid1);
    setTabOrder(DataGrid1, cmdExit);

    ui::setValidator(txtKur, [this] { return kurKutusuDogrula(txtKur); });
    ui::setValidator(txtCaprazKur, [this] { return kurKutusuDogrula(txtCaprazKur); });
    connect(DataGrid1, &ui::DataGrid::rowDoubleClicked, this, [this] { DataGrid1_DblClick(); });
    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(cmdExit, &QPushButton::clicked, this, [this] { close(); });
}

void frmDovizTanim::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (yuklendi_)
        return;
    // Set before the load, because a failing load opens a message box, and a show or activation
    // arriving meanwhile would otherwise start a second load.
    yuklendi_ = true;
    Form_Load();
}

void frmDovizTanim::Form_Load()
{
    FormOrtala(this, 5625, 8340);
    try {
        db::Connection& c = db::Baglanti();
        auto kodlar = c.query(QStringLiteral("SELECT KOD FROM DOVIZKOD"));
        for (kodlar->moveFirst(); !kodlar->eof(); kodlar->moveNext())
            cmbDoviz->addItem(kodlar->value(0).toString());
        cmbDoviz->setCurrentIndex(-1);   // nothing chosen until a row is
        // The missing rows have to be added before the query below, or they would not be in the
        // list it returns.
        EksikKurlariEkle(c);
        rs_ = c.query(QStringLiteral("SELECT Tarih, Doviz, Kur, CaprazKur FROM Kur"));
        DataGrid1->setDataSource(rs_);
    } catch (const db::Error& e) {
        ui::MsgBox(e.description(), ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("HATA"));
        // Closing is left to Form_Activate, as this may be running inside the window's own show
        // event.
        hata_ = true;
    }
}

void frmDovizTanim::Form_Activate()
{
    // The frame may report the activation before the first show: load first, as a form does.
    if (!yuklendi_) {
        yuklendi_ = true;
        Form_Load();
    }
    // Tested ahead of rs_: a failed load can leave rs_ null, and the next test would then return
    // with a useless window still open.
    if (hata_) {
        close();
        return;
    }
    // A null rs_ also ends here, so an activation that arrives after the reset below doesn't
    // repeat the message.
    if (!rs_ || rs_->recordCount() > 0)
        return;
    ui::MsgBox(QStringLiteral("Girilmesi Gereken Kur Bilgisi Yoktur!"), ui::Buttons::Ok,
               ui::Icon::Information, QStringLiteral("UYARI"));
    // The grid lets go of the recordset before rs_ does.
    DataGrid1->setDataSource(nullptr);
    rs_.reset();
    close();
}

void frmDovizTanim::DataGrid1_DblClick()
{
    if (!rs_ || rs_->bof() || rs_->eof())
        return;
    // KurGuncelle cuts this text up by fixed positions, so the two-digit day and month and the
    // four-digit year have to stay as they are.
    txtTarih->setText(ui::isoDate(rs_->value(QStringLiteral("Tarih"))).toString(QStringLiteral("dd/MM/yyyy")));
    // A code stored in small letters names the same currency (codes compare without case).
    cmbDoviz->setCurrentIndex(
        cmbDoviz->findText(rs_->value(QStringLiteral("Doviz")).toString(), Qt::MatchFixedString));
    txtKur->setText(ui::formatGeneral(rs_->value(QStringLiteral("Kur"))));
    txtCaprazKur->setText(ui::formatGeneral(rs_->value(QStringLiteral("CaprazKur"))));
    // Saving hides the button, and loading a row into the edit line brings it back.
    cmdSave->setVisible(true);
}

// Rewrites the box in the form KurBicim gives, or reports text that can't be converted and returns
// false with the text unchanged. It serves as the validator of both rate boxes and as the source
// of the message when a save meets a bad number.
bool frmDovizTanim::kurKutusuDogrula(QLineEdit* kutu)
{
    try {
        kutu->setText(KurBicim(kutu->text()));
        kutu->setCursorPosition(0);   // a long rate shows its leading digits in the narrow box
        return true;
    } catch (const DonusumHatasi&) {
        ui::MsgBox(QStringLiteral("Bir Miktar Girmelisiniz"), ui::Buttons::Ok, ui::Icon::Critical,
                   QStringLiteral("UYARI"));
        return false;
    }
}

void frmDovizTanim::cmdSave_Click()
{
    // An empty rate gets its own message, ahead of the one for text that is no number.
    if (txtKur->text().isEmpty()) {
        ui::MsgBox(QStringLiteral("Lütfen Kur Bilgisini Girin"), ui::Buttons::Ok, ui::Icon::Information,
                   QStringLiteral("UYARI"));
        return;
    }
    // A box that holds no number says so and takes the focus.
    auto oku = [this](QLineEdit* kutu, double& deger) {
        try {
            deger = SayiCevir(kutu->text());
            return true;
        } catch (const DonusumHatasi&) {
            // Called for its message; the result isn't needed, since the save is given up either
            // way.
            kurKutusuDogrula(kutu);
            kutu->setFocus();
            return false;
        }
    };
    double kur = 0, capraz = 0;
    // Both boxes are converted before anything is written, so one bad number stops the whole save.
    // If the first fails, the second isn't looked at and only one message appears.
    if (!oku(txtKur, kur) || !oku(txtCaprazKur, capraz))
        return;
    try {
        KurGuncelle(db::Baglanti(), txtTarih->text(), cmbDoviz->currentText(), kur, capraz);
    } catch (const db::Error& e) {
        // Nothing written; the edit line keeps what was typed.
        ui::MsgBox(e.description(), ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("HATA"));
        return;
    }
    // Emptying the line and hiding the button ends this edit; the next one starts with another
    // double click.
    cmbDoviz->setCurrentIndex(-1);
    txtTarih->clear();
    txtKur->clear();
    txtCaprazKur->clear();
    cmdSave->setVisible(false);
    // The same recordset is read again, so the grid keeps its source and shows the new rates.
    if (rs_)
        rs_->requery();
}
