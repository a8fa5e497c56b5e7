/*
 * Edits the rows of the table SozlesmeTanim through one set of boxes that serves both a new row
 * and a stored one. The caption of cmdEkle holds the mode: "Ekle" inserts, "Kaydet" updates the
 * row whose ID stands in id_. Double-clicking a grid row fills the boxes and switches to "Kaydet";
 * a successful save, a delete or "Vazgeç" goes back to "Ekle". The chosen type decides which
 * inputs are visible, and a save writes the columns of the visible ones, so visibility here is
 * data and not only looks.
 */
#include "contracts/frmSipYazTanim.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "core/Genel.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/Grid.h"

namespace {

// cmbTip_Click derives the visible inputs from these codes. The first entry stands for no choice
// and blocks an insert.
const char* const kTipler[] = {"Seçin", "A", "B", "C", "D", "N", "P", "S", "Y", "T"};
const char* const kAlanlar[] = {"Seçin", "Adres", "AdSoyad", "BMVergisi", "FaizOran", "FaizTutar", "GecikmeOran",
                                "Gun", "Il_Ad", "Ilce", "IskontoOran", "Odenecek", "Odenecek2", "PostaKod",
                                "SozlesmeNo", "SozlesmeSeri", "Tarih", "TarihAy", "TarihGun", "TarihYil", "Tutar",
                                "VergiDairesi", "VergiKimlikNo", "Yaziyla", "DamgaVergi"};
// The empty first entry means no format: an insert then leaves FORMAT out, while an update writes
// the empty text.
const char* const kFormatlar[] = {"", "NBR", "NUMR", "TURKCE"};

// Has to be spelled like the first entry of kTipler and kAlanlar, because the code compares the
// current text of the lists with it.
const QString kSecin = QStringLiteral("Seçin");

// A box's whole number for a 16-bit column; an empty box is Null when bosOlur.
bool tamSayi(const QLineEdit* kutu, bool bosOlur, QVariant& deger)
{
    const QString s = kutu->text().trimmed();
    if (s.isEmpty()) {
        // An empty box gives an invalid QVariant, and the return value tells whether this box may
        // be empty.
        deger = QVariant();
        return bosOlur;
    }
    // The text must be a whole number and fit 16 bits: "12" and "32767" pass, "12a" and "32768"
    // are refused, and deger then stays as it was.
    bool ok = false;
    const int n = s.toInt(&ok);
    if (!ok || n < -32768 || n > 32767)
        return false;
    deger = qlonglong(n);
    return true;
}

// A Null column becomes an empty text, so its box is shown empty.
QString hucre(const db::Recordset& rs, const char* alan)
{
    const QVariant v = rs.value(QString::fromLatin1(alan));
    return v.isNull() ? QString() : v.toString();
}

} // namespace

// No database access here: kur builds the controls, and the rows are read at the first show.
frmSipYazTanim::frmSipYazTanim(QWidget* parent) : QWidget(parent) { kur(); }

// The grid is a child widget and is destroyed after the members, rs_ among them, so it has to let
// go of the recordset first.
frmSipYazTanim::~frmSipYazTanim() { DataGrid1->setDataSource(nullptr); }

void frmSipYazTanim::kur()
{
    setObjectName(QStringLiteral("frmSipYazTanim"));
    setWindowTitle(QStringLiteral("Sipariş Yazıcı Tanımlama Ekranı"));

    auto etiket = [this](const char* ad, const char* metin) {
        auto* l = ui::named<QLabel>(this, ad, QString::fromUtf8(metin));
        return l;
    };
    // An empty combo box selects the first entry added to it, so the lists start on "Seçin" or on
    // the empty format.
    auto liste = [this](const char* ad, const auto& girdiler) {
        auto* c = ui::named<QComboBox>(this, ad);
        for (const char* g : girdiler)
            c->addItem(QString::fromUtf8(g));
        return c;
    };
    // A typing limit only: a stored value set from the grid stays whole.
    auto sayiKutusu = [this](const char* ad, int sinir) {
        auto* k = ui::named<QLineEdit>(this, ad);
        ui::setTypingLimit(k, sinir);
        ui::setTypicalDigits({k});
        return k;
    };
    lblSira = etiket("lblSira", "Sıra");
    txtSira = sayiKutusu("txtSira", 4);
    lblSutun = etiket("lblSutun", "Sütun");
    txtSutun = sayiKutusu("txtSutun", 4);
    lblTip = etiket("lblTip", "Tip");
    cmbTip = liste("cmbTip", kTipler);
    lblAlan = etiket("lblAlan", "Alan");
    cmbAlan = liste("cmbAlan", kAlanlar);
    txtDetay = ui::named<QLineEdit>(this, "txtDetay");
    lblFormat = etiket("lblFormat", "Format");
    cmbFormat = liste("cmbFormat", kFormatlar);
    lblBoy = etiket("lblBoy", "Boy");
    txtBoy = sayiKutusu("txtBoy", 3);
    lblDecimal = etiket("lblDecimal", "Decimal");
    txtDecimal = sayiKutusu("txtDecimal", 1);
    DataGrid1 = ui::named<ui::DataGrid>(this, "DataGrid1");
    cmdEkle = ui::named<QPushButton>(this, "cmdEkle", QStringLiteral("Ekle"));
    cmdsil = ui::named<QPushButton>(this, "cmdsil", QStringLiteral("Sil"));
    // There is nothing to delete until DataGrid1_DblClick has opened a row.
    cmdsil->setEnabled(false);
    cmdVazgec = ui::named<QPushButton>(this, "cmdVazgec", QStringLiteral("Vazgeç"));
    cmdCikis = ui::named<QPushButton>(this, "cmdCikis", QStringLiteral("Çıkış"));

    // The text box stands where the field list stands: only one of them is ever shown.
    auto* g = new QGridLayout;
    g->addWidget(lblSira, 0, 0);
    g->addWidget(txtSira, 0, 1);
    g->addWidget(lblSutun, 0, 2);
    g->addWidget(txtSutun, 0, 3);
    g->addWidget(lblTip, 0, 4);
    g->addWidget(cmbTip, 0, 5);
    g->addWidget(lblAlan, 1, 0);
    g->addWidget(cmbAlan, 1, 1, 1, 5);
    g->addWidget(txtDetay, 1, 1, 1, 5);
    g->addWidget(lblFormat, 2, 0);
    g->addWidget(cmbFormat, 2, 1);
    g->addWidget(lblBoy, 2, 2);
    g->addWidget(txtBoy, 2, 3);
    g->addWidget(lblDecimal, 2, 4);
    g->addWidget(txtDecimal, 2, 5);
    auto* dugmeler = new QHBoxLayout;
    dugmeler->addWidget(cmdEkle);
    dugmeler->addWidget(cmdsil);
    dugmeler->addWidget(cmdVazgec);
    dugmeler->addStretch(1);
    dugmeler->addWidget(cmdCikis);
    auto* v = new QVBoxLayout(this);
    v->addLayout(g);
    v->addLayout(dugmeler);
    v->addWidget(DataGrid1, 1);

    connect(cmbTip, &QComboBox::activated, this, [this] { cmbTip_Click(); });
    connect(DataGrid1, &ui::DataGrid::rowDoubleClicked, this, [this] { DataGrid1_DblClick(); });
    connect(cmdEkle, &QPushButton::clicked, this, [this] { cmdEkle_Click(); });
    connect(cmdsil, &QPushButton::clicked, this, [this] { cmdsil_Click(); });
    connect(cmdVazgec, &QPushButton::clicked, this, [this] { cmdVazgec_Click(); });
    connect(cmdCikis, &QPushButton::clicked, this, [this] { close(); });
}

void frmSipYazTanim::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A window can be shown more than once. The flag keeps Form_Load to the first time, so a later
    // show does not wipe an entry in progress.
    if (yuklendi_)
        return;
    yuklendi_ = true;
    Form_Load();
}

void frmSipYazTanim::Form_Load()
{
    FormOrtala(this, 5670, 7980);
    // After a failed query rs_ stays null and the form opens all the same; yenile and
    // DataGrid1_DblClick test for that.
    try {
        rs_ = db::Baglanti().query(QStringLiteral("SELECT * FROM SozlesmeTanim ORDER BY SIRA, SUTUN"));
        DataGrid1->setDataSource(rs_);
    } catch (const db::Error& e) {
        hata(e);
    }
    GridDuzen();
    GirisTemizle();
}

void frmSipYazTanim::hata(const db::Error& e)
{
    ui::MsgBox(QStringLiteral("Bir Hata Oldu, Lütfen Bilgileri Kontrol Edin\n") + e.description(), ui::Buttons::Ok,
               ui::Icon::Critical, QStringLiteral("Hata"));
}

// An argument of 1 shows an input together with its label, any other value hides both. txtDetay is
// not handled here: cmbTip_Click switches it, because it shares its place with cmbAlan.
void frmSipYazTanim::AlanGorunum(int alan, int format, int boy, int decimal)
{
    cmbAlan->setVisible(alan == 1);
    lblAlan->setVisible(alan == 1);
    cmbFormat->setVisible(format == 1);
    lblFormat->setVisible(format == 1);
    txtBoy->setVisible(boy == 1);
    lblBoy->setVisible(boy == 1);
    txtDecimal->setVisible(decimal == 1);
    lblDecimal->setVisible(decimal == 1);
}

// Shows the inputs that belong to the chosen type, and with them fixes which columns a save may
// write. Type "B", for instance, shows the field list and the format, so a save leaves BOY and
// DECIMAL alone.
void frmSipYazTanim::cmbTip_Click()
{
    // The common case is set first: "D" and "T" alone show the free text, and "D" alone allows two
    // digits for Decimal.
    txtDetay->setVisible(false);
    ui::setTypingLimit(txtDecimal, 1);
    const QString tip = cmbTip->currentText();
    if (tip == kSecin)
        AlanGorunum(1, 1, 1, 1);
    else if (tip == u"A" || tip == u"C" || tip == u"P" || tip == u"S")
        AlanGorunum(0, 0, 1, 0);
    else if (tip == u"B")
        AlanGorunum(1, 1, 0, 0);
    else if (tip == u"D") {
        txtDetay->setVisible(true);
        ui::setTypingLimit(txtDecimal, 2);
        AlanGorunum(0, 0, 1, 1);
    } else if (tip == u"N")
        AlanGorunum(1, 1, 0, 1);
    else if (tip == u"Y")
        AlanGorunum(0, 0, 0, 0);
    else if (tip == u"T") {
        // Besides the position and the type, the free text is all that this type stores.
        txtDetay->setVisible(true);
        AlanGorunum(0, 0, 0, 0);
    }
}

void frmSipYazTanim::GridDuzen()
{
    static const std::pair<const char*, int> genislikler[] = {
        {"SIRA", 500}, {"SUTUN", 800}, {"TIP", 500}, {"ALAN", 2000}, {"BOY", 1200}, {"DECIMAL", 500}, {"FORMAT", 1100},
    };
    // Columns are looked up by name, so one the recordset lacks is skipped and the other widths
    // still land where they belong. A twip is 1/1440 inch.
    for (const auto& [alan, twips] : genislikler) {
        const int i = DataGrid1->columnIndex(QString::fromLatin1(alan));
        if (i >= 0)
            DataGrid1->setColumnWidthTwips(i, twips);
    }
    // Hidden from the user but still in the recordset, where DataGrid1_DblClick reads it for a
    // later update or delete.
    const int id = DataGrid1->columnIndex(QStringLiteral("ID"));
    if (id >= 0)
        DataGrid1->setColumnVisible(id, false);
}

// Boy and Decimal start at 0 and are stored so unless changed. Sıra and Sütun start empty, and an
// insert does nothing until both are filled.
void frmSipYazTanim::GirisTemizle()
{
    txtBoy->setText(QStringLiteral("0"));
    txtDecimal->setText(QStringLiteral("0"));
    txtSira->clear();
    txtSutun->clear();
    cmbAlan->setCurrentIndex(0);
    cmbFormat->setCurrentIndex(0);
    ui::setListIndex(cmbTip, 0);
}

// MAX over an empty table gives Null, hence 1 for the first row; with 7 as the highest ID the next
// is 8.
qlonglong frmSipYazTanim::YeniID()
{
    auto rs = db::Baglanti().query(QStringLiteral("SELECT MAX(ID) FROM SozlesmeTanim"));
    return rs->isNull(rs->fieldName(0)) ? 1 : rs->value(0).toLongLong() + 1;
}

// Tests the boxes in the order Sıra, Sütun, Boy, Decimal and stops at the first bad one with a
// message and the focus on it. A hidden box is skipped, and its argument stays as the caller
// passed it.
bool frmSipYazTanim::sayilarGecerli(QVariant& sira, QVariant& sutun, QVariant& boy, QVariant& decimal)
{
    struct Kutu {
        QLineEdit* kutu;
        QLabel* etiket;
        bool bosOlur;
        QVariant& deger;
    } kutular[] = {
        {txtSira, lblSira, false, sira},
        {txtSutun, lblSutun, false, sutun},
        {txtBoy, lblBoy, true, boy},
        {txtDecimal, lblDecimal, true, decimal},
    };
    for (Kutu& k : kutular) {
        // isVisibleTo(this) asks about the box within this window, so the answer does not depend
        // on the window being on the screen.
        if (!k.kutu->isVisibleTo(this) || tamSayi(k.kutu, k.bosOlur, k.deger))
            continue;
        ui::MsgBox(k.etiket->text() + QStringLiteral(" bir tam sayı olmalı"), ui::Buttons::Ok, ui::Icon::Critical,
                   QStringLiteral("Hatalı Giriş"));
        k.kutu->setFocus();
        return false;
    }
    return true;
}

void frmSipYazTanim::cmdEkle_Click()
{
    // The caption is the mode flag, so this text must match the one set by cmdVazgec_Click and
    // after a save.
    const bool ekle = cmdEkle->text() == u"Ekle";
    // An insert without position or type is dropped silently. In an update an empty Sıra or Sütun
    // gets the message of sayilarGecerli instead.
    if (ekle && (txtSira->text().isEmpty() || txtSutun->text().isEmpty() || cmbTip->currentText() == kSecin))
        return;
    QVariant sira, sutun, boy, decimal;
    if (!sayilarGecerli(sira, sutun, boy, decimal))
        return;

    // The columns of the shown inputs; a hidden input's column is left alone.
    QStringList kolonlar{QStringLiteral("SIRA"), QStringLiteral("SUTUN"), QStringLiteral("TIP")};
    QVariantList degerler{sira, sutun, cmbTip->currentText()};
    // Adds a name and its value together, which keeps columns and parameters in step.
    auto ekleKolon = [&](const char* kolon, const QVariant& deger) {
        kolonlar << QString::fromLatin1(kolon);
        degerler << deger;
    };
    if (cmbAlan->isVisibleTo(this) && (!ekle || cmbAlan->currentText() != kSecin))
        ekleKolon("ALAN", cmbAlan->currentText());
    // Fills the same column as cmbAlan. cmbTip_Click shows at most one of the two, so ALAN appears
    // once in the statement.
    if (txtDetay->isVisibleTo(this))
        ekleKolon("ALAN", txtDetay->text());
    if (txtBoy->isVisibleTo(this))
        ekleKolon("BOY", boy);
    if (txtDecimal->isVisibleTo(this))
        ekleKolon("[DECIMAL]", decimal);
    if (cmbFormat->isVisibleTo(this) && (!ekle || !cmbFormat->currentText().isEmpty()))
        ekleKolon("FORMAT", cmbFormat->currentText());

    try {
        db::Connection& c = db::Baglanti();
        // The ID goes in front of both lists. Type "Y" gives "INSERT INTO SozlesmeTanim (ID, SIRA,
        // SUTUN, TIP) VALUES (?, ?, ?, ?)".
        if (ekle) {
            const qlonglong yeni = YeniID();
            kolonlar.prepend(QStringLiteral("ID"));
            degerler.prepend(yeni);
            // The text is built from column names fixed in this code; what the user typed goes in
            // as parameters.
            c.exec(QStringLiteral("INSERT INTO SozlesmeTanim (%1) VALUES (%2)")
                       .arg(kolonlar.join(QStringLiteral(", ")),
                            QStringList(kolonlar.size(), QStringLiteral("?")).join(QStringLiteral(", "))),
                   degerler);
            id_ = yeni;
        } else {
            // The ID is the last parameter, for the WHERE. Joining with " = ?, " and closing with
            // " = ?" gives "SIRA = ?, SUTUN = ?, TIP = ?" and so on.
            degerler << id_;
            c.exec(QStringLiteral("UPDATE SozlesmeTanim SET %1 = ? WHERE ID = ?").arg(kolonlar.join(QStringLiteral(" = ?, "))),
                   degerler);
        }
    } catch (const db::Error& e) {
        // Mode and boxes stay as they are, so the entry can be corrected and tried again.
        hata(e);
        return;
    }
    yenile();
    cmdsil->setEnabled(false);
    cmdEkle->setText(QStringLiteral("Ekle"));
    GirisTemizle();
    GridDuzen();
}

void frmSipYazTanim::yenile()
{
    try {
        // Runs the same query again in the recordset that the grid already shows. There is none if
        // the first query failed.
        if (rs_)
            rs_->requery();
    } catch (const db::Error& e) {
        hata(e);
    }
}

void frmSipYazTanim::DataGrid1_DblClick()
{
    // Without a result or a current row there is nothing to open.
    if (!rs_ || rs_->bof() || rs_->eof())
        return;
    const db::Recordset& rs = *rs_;
    txtSira->setText(hucre(rs, "SIRA"));
    txtSutun->setText(hucre(rs, "SUTUN"));
    txtBoy->setText(hucre(rs, "BOY"));
    txtDecimal->setText(hucre(rs, "DECIMAL"));
    // A value a list does not hold leaves it where it stands.
    auto sec = [](QComboBox* liste, const QString& metin) {
        const int i = liste->findText(metin, Qt::MatchExactly);
        if (i >= 0)
            liste->setCurrentIndex(i);
    };
    const QString alan = hucre(rs, "ALAN");
    const QString format = hucre(rs, "FORMAT");
    sec(cmbAlan, alan.isEmpty() ? kSecin : alan);
    sec(cmbTip, hucre(rs, "TIP"));
    sec(cmbFormat, format);
    // Both inputs for ALAN get the value; the type decides below which one is shown and later
    // saved.
    txtDetay->setText(alan);
    id_ = rs.value(QStringLiteral("ID")).toLongLong();
    cmdEkle->setText(QStringLiteral("Kaydet"));
    cmdsil->setEnabled(true);
    // setCurrentIndex does not emit activated, so the inputs for the loaded type have to be shown
    // by this call.
    cmbTip_Click();
}

void frmSipYazTanim::cmdsil_Click()
{
    if (ui::MsgBox(QStringLiteral("Silmek istediğinizden Emin misiniz?"), ui::Buttons::YesNo, ui::Icon::None,
                   QStringLiteral("SİLME ONAYI")) != ui::Answer::Yes)
        return;
    try {
        // id_ is the row last opened by a double-click, which need not be the one now marked in
        // the grid.
        db::Baglanti().exec(QStringLiteral("DELETE FROM SozlesmeTanim WHERE ID = ?"), {id_});
    } catch (const db::Error& e) {
        hata(e);
        return;
    }
    yenile();
    GridDuzen();
    // Leaves the edit mode, since the row in the boxes no longer exists.
    cmdVazgec_Click();
}

void frmSipYazTanim::cmdVazgec_Click()
{
    id_ = 0;
    cmdsil->setEnabled(false);
    cmdEkle->setText(QStringLiteral("Ekle"));
    GirisTemizle();
}
