/*
 * Builds the tax office transfer file for a span of months and a minimum amount, then shows the
 * selected records in a grid that can be exported as a control file. One button handler drives the
 * run: it checks the period and the limit, locks the window, fills the selection in the
 * background, has the XML built in memory and then writes it to disk on another thread. The two
 * waits poll every few milliseconds so the progress window can be kept going. The locked state is
 * shared with the close handler, which refuses to close during a run. The selection stays held
 * after a successful run because the grid and the export read from it.
 */
#include "reports/frmMaliye.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QShowEvent>
#include <chrono>
#include <future>
#include <optional>
#include <thread>

#include "core/Genel.h"
#include "core/Yuvarlama.h"
#include "platform/Codepage.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/Dosya.h"
#include "platform/Grid.h"
#include "platform/Paths.h"
#include "platform/Progress.h"
#include "platform/Windows.h"
#include "reports/MaliyeAktarim.h"
#include "reports/MaliyeKurallari.h"

namespace {

// Shown twice over: through the callback handed to the file builder, and again in the closing
// message when the result counts missing rates.
const char kKurEksik[] = "Tanımsız Döviz var, lütfen tanımladıktan sonra çalıştırın.";
const char kYazilmadi[] = "Dosya yazılamadı; hiçbir kayıt aktarılmadı.";

void hata(const QString& metin)
{
    ui::MsgBox(metin, ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("HATA"));
}

// Handed to MaliyeDosyasiYaz as a plain callback, so it may appear while the progress window is
// still up.
void kurEksikUyar()
{
    ui::MsgBox(QString::fromUtf8(kKurEksik), ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("UYARI"));
}

void yazilamadi(const QString& yol, const QString& neden) { hata(yol + QStringLiteral(" yazılamadı: ") + neden); }

// A file written whole; a failure names the file and its reason.
bool yaz(const char* ad, const QByteArray& baytlar)
{
    // The path is resolved from the bare file name here, while ayricaYaz below takes a path
    // already resolved. This one writes on the calling thread and reports its own failure.
    const QString yol = ui::homeFile(ad);
    QString neden;
    if (dosya::Yaz(yol, baytlar, &neden))
        return true;
    yazilamadi(yol, neden);
    return false;
}

// A file written aside while the progress window stands: one of tens of megabytes, or of
// thousands of lines, takes a while to reach the disk. The bytes are made aside too.
template <class Baytlar>
bool ayricaYaz(const QString& yol, Baytlar baytlar, QString& neden, ui::Ilerleme& ilerleme)
{
    // The worker holds references to the path, the byte maker and the reason text, all living in
    // the caller. That holds because this function does not return before the worker ends: even on
    // an exception, the destructor of a future from std::async waits. The caller must leave
    // whatever the byte maker reads unchanged meanwhile, and may read the reason only after the
    // return.
    auto yazim = std::async(std::launch::async, [&] { return dosya::Yaz(yol, baytlar(), &neden); });
    while (yazim.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
        ilerleme.canli();
    // Besides giving the result, get() rethrows here anything thrown on the worker, such as a
    // failure while the bytes were being made.
    return yazim.get();
}

// The selection filled in the background: the frame keeps painting and the progress window
// counts the rows come while the statement runs.
db::RecordsetPtr secimiOku(const MaliyeIstek& istek, ui::Ilerleme& ilerleme)
{
    // The statement's text and its bound values come from two separate functions, so a change to
    // the placeholders in one must be matched in the other.
    const db::RecordsetPtr rs = db::Baglanti().queryInBackground(MaliyeSecimSql(), MaliyeSecimParametreleri(istek));
    while (!rs->filled()) {
        // The total is not known yet, so the step reported is the number of rows that have arrived
        // so far.
        ilerleme.adim(rs->recordCount());
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    rs->waitFilled();   // the failure of the fill, if any
    return rs;
}

} // namespace

// Appends the customer number and the surname of the current record, each on its own CRLF line in
// Windows-1254. It adds to the buffer and does not move the record.
void MusteriBilgiYaz(const db::Recordset& rs, QByteArray& dosya)
{
    dosya += cp::toWindows1254(rs.value(QStringLiteral("MusteriNo")).toString()) + "\r\n";
    dosya += cp::toWindows1254(rs.value(QStringLiteral("Soyadi")).toString()) + "\r\n";
}

frmMaliye::frmMaliye(QWidget* parent) : QWidget(parent) { kur(); }

// The grid is a child widget, deleted by the QWidget destructor after this class's own members
// have gone. Detaching the data here keeps it from outliving them with a source still set.
frmMaliye::~frmMaliye() { DataGrid1->setDataSource(nullptr); }

void frmMaliye::kur()
{
    setObjectName(QStringLiteral("frmMaliye"));
    setWindowTitle(QStringLiteral("Maliye Raporu Hazırla"));

    // Places a control from left, top, width and height in twips (1440 to the inch). A negative
    // width or height takes the control's size hint, so captions and fonts must be set before this
    // is called: the large dash label is sized by its 18 point font.
    auto yer = [](QWidget* w, int sol, int ust, int gen = -1, int yuk = -1) {
        const QSize boy = w->sizeHint();
        w->setGeometry(ui::twipsToPixels(sol), ui::twipsToPixels(ust),
                       gen < 0 ? boy.width() : ui::twipsToPixels(gen), yuk < 0 ? boy.height() : ui::twipsToPixels(yuk));
    };
    const char* etiketler[] = {"Dönem:", "-", "Aktarım Limiti (YTL): "};
    const char* etiketAdlari[] = {"lblEtiket0", "lblEtiket1", "lblEtiket2"};
    for (int i = 0; i < 3; ++i)
        lblEtiket[i] = ui::named<QLabel>(this, etiketAdlari[i], QString::fromUtf8(etiketler[i]));
    QFont buyuk = lblEtiket[1]->font();
    buyuk.setPointSize(18);
    lblEtiket[1]->setFont(buyuk);
    cmbYear[0] = ui::named<QComboBox>(this, "cmbYear0");
    cmbAy[0] = ui::named<QComboBox>(this, "cmbAy0");
    cmbYear[1] = ui::named<QComboBox>(this, "cmbYear1");
    cmbAy[1] = ui::named<QComboBox>(this, "cmbAy1");
    txtLimit = ui::named<QLineEdit>(this, "txtLimit");
    ui::setTypicalText(txtLimit, ui::typicalAmount());
    cmdHazirla = ui::named<QPushButton>(this, "cmdHazirla", QStringLiteral("Dosya Hazırla"));
    lblAdres = ui::named<QLabel>(this, "lblAdres");
    QFont kalin = lblAdres->font();
    kalin.setBold(true);
    lblAdres->setFont(kalin);
    lblMesaj = ui::named<QLabel>(this, "lblMesaj");
    lblMesaj->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblMesaj->setWordWrap(true);   // a message wider than the label goes on below, not cut
    lblAdres->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    DataGrid1 = ui::named<ui::DataGrid>(this, "DataGrid1");
    cmdCSV = ui::named<QPushButton>(this, "cmdCSV", QStringLiteral("Raporu CSV olarak Kaydet"));
    cmdExit = ui::named<QPushButton>(this, "cmdExit", QStringLiteral("Çıkış"));
    ui::setCausesValidation(cmdExit, false);

    yer(lblEtiket[0], 840, 180);
    yer(cmbYear[0], 1560, 120, 795);
    yer(cmbAy[0], 2460, 120, 975);
    yer(lblEtiket[1], 3600, 0);
    yer(cmbYear[1], 4080, 120, 735);
    yer(cmbAy[1], 4920, 120, 1035);
    yer(lblEtiket[2], 6240, 180);
    yer(txtLimit, 7800, 120, 1155);
    yer(cmdHazirla, 180, 600, 9015, 285);
    yer(lblAdres, 180, 960, 5535, 675);
    yer(lblMesaj, 5820, 900, 3375, 795);
    yer(DataGrid1, 180, 1740, 9315, 2835);
    yer(cmdCSV, 3360, 4620, 2655);
    yer(cmdExit, 8820, 4620, 735);
    // The grid and its export button stay hidden until a run yields at least one row.
    DataGrid1->setVisible(false);
    cmdCSV->setVisible(false);

    setTabOrder(cmbYear[0], cmbAy[0]);
    setTabOrder(cmbAy[0], cmbYear[1]);
    setTabOrder(cmbYear[1], cmbAy[1]);
    setTabOrder(cmbAy[1], txtLimit);
    setTabOrder(txtLimit, cmdHazirla);
    // The tab order goes to the exit button before the grid and the export button, since those two
    // are hidden at first.
    setTabOrder(cmdHazirla, cmdExit);
    setTabOrder(cmdExit, DataGrid1);
    setTabOrder(DataGrid1, cmdCSV);

    ui::selectAllOnFocus(txtLimit);
    // The validator returns false for text that is not an acceptable amount. The exit button is
    // exempted from validation above, so leaving the window does not depend on a good limit.
    ui::setValidator(txtLimit, [this] { return txtLimit_LostFocus(); });
    connect(cmdHazirla, &QPushButton::clicked, this, [this] { cmdHazirla_Click(); });
    connect(cmdCSV, &QPushButton::clicked, this, [this] { cmdCSV_Click(); });
    connect(cmdExit, &QPushButton::clicked, this, [this] { close(); });
}

void frmMaliye::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Show events come again whenever the window is shown anew. The flag keeps a later one from
    // refilling the lists and resetting the limit and the position.
    if (yuklendi_)
        return;
    yuklendi_ = true;
    Form_Load();
}

void frmMaliye::Form_Load()
{
    const int16_t yukseklik = 5550, genislik = 9735;
    // Centred in the frame without the offsets the other windows take.
    FormOrtala(this, yukseklik, genislik);
    // Inside an MDI frame the thing to move is the enclosing subwindow; moving this widget would
    // shift it within its own border. Without such a parent the widget itself is moved.
    QWidget* pencere = this;
    for (QWidget* p = parentWidget(); p; p = p->parentWidget())
        if (auto* sub = qobject_cast<QMdiSubWindow*>(p)) {
            pencere = sub;
            break;
        }
    // The shift is relative to the position FormOrtala has just set, so it must come after that
    // call.
    if (ui::frame())
        pencere->move(pencere->pos() + QPoint(ui::twipsToPixels(200), ui::twipsToPixels(400)));

    // The years run from 2000 to the current one, and both boxes start on the current year, the
    // last item.
    const int buYil = Bugun().year();
    for (QComboBox* liste : cmbYear) {
        liste->clear();
        for (int yil = 2000; yil <= buYil; ++yil)
            liste->addItem(QString::number(yil));
        liste->setCurrentIndex(liste->findText(QString::number(buYil)));
    }
    for (QComboBox* liste : cmbAy) {
        liste->clear();
        liste->addItems(MaliyeAylari());
        // No month is chosen at first. The run refuses to start while either month box is at -1,
        // so the operator has to pick the period deliberately.
        liste->setCurrentIndex(-1);
    }
    txtLimit->setText(MaliyeLimitMetni(10000));
    lblAdres->setText(QStringLiteral("Gönderilecek Adres: \r\nGelirler Genel Müdürlüğü Vergi İstihbarat Merkezi\r\n"
                                     "Ankara"));
}

// Checks the limit and rewrites it in its standard form when it is accepted. Text that does not
// convert and an amount out of range end in the same message and a false result; the text is then
// left as typed.
bool frmMaliye::txtLimit_LostFocus()
{
    try {
        const double limit = MaliyeLimit(SayiCevir(txtLimit->text()));
        if (TutarSinirda(limit)) {
            txtLimit->setText(MaliyeLimitMetni(limit));
            return true;
        }
    } catch (const DonusumHatasi&) {
    }
    ui::MsgBox(QStringLiteral("Bir Miktar Girmelisiniz"), ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("UYARI"));
    return false;
}

// Sets the running flag together with the controls' enabled state. Disabling the exit button is
// not enough, as the window can also be closed from its frame, so closeEvent tests the flag as
// well.
void frmMaliye::kilitle(bool kilit)
{
    calisiyor_ = kilit;
    for (QWidget* w : std::initializer_list<QWidget*>{cmbYear[0], cmbYear[1], cmbAy[0], cmbAy[1], txtLimit, cmdHazirla,
                                                     cmdCSV, cmdExit, DataGrid1})
        w->setEnabled(!kilit);
}

void frmMaliye::closeEvent(QCloseEvent* event)
{
    // A run is never left halfway.
    if (calisiyor_) {
        event->ignore();
        return;
    }
    // The grid lets go of the records before the window drops its own hold on them.
    DataGrid1->setDataSource(nullptr);
    secim_.reset();
    QWidget::closeEvent(event);
}

void frmMaliye::cmdHazirla_Click()
{
    // Waiting on the progress window may let events through, so a second start is refused here as
    // well as by the disabled button.
    if (calisiyor_)
        return;
    if (cmbAy[0]->currentIndex() < 0 || cmbAy[1]->currentIndex() < 0) {
        ui::MsgBox(QStringLiteral("Lütfen ilk olarak dönemi seçiniz."), ui::Buttons::Ok, ui::Icon::Information,
                   QStringLiteral("HATIRLATMA"));
        return;
    }
    MaliyeIstek istek;
    try {
        istek.limit = SayiCevir(txtLimit->text());
        // An out-of-range amount is thrown as a conversion error so that both kinds of bad input
        // share the one handler below.
        if (!TutarSinirda(istek.limit))
            throw DonusumHatasi{txtLimit->text()};
    } catch (const DonusumHatasi&) {
        ui::MsgBox(QStringLiteral("Bir Miktar Girmelisiniz"), ui::Buttons::Ok, ui::Icon::Critical,
                   QStringLiteral("UYARI"));
        txtLimit->setFocus();
        return;
    }
    istek.ilkYil = cmbYear[0]->currentText();
    istek.sonYil = cmbYear[1]->currentText();
    // Months are counted from 1 while the list counts from 0: the third item has index 2 and gives
    // month 3.
    istek.ilkAy = cmbAy[0]->currentIndex() + 1;
    istek.sonAy = cmbAy[1]->currentIndex() + 1;
    istek.bugun = Bugun();
    // The period is compared as whole dates, year and month together, so November of one year to
    // February of the next passes, while May to March of the same year is refused.
    if (MaliyeDonemBasi(istek) > MaliyeDonemSonu(istek)) {
        ui::MsgBox(QStringLiteral("Başlangıç Tarihi Bitiş Tarihinden Küçük Olmalı"), ui::Buttons::Ok,
                   ui::Icon::Critical, QStringLiteral("HATA"));
        return;
    }

    kilitle(true);
    // Unlocks the window on each way out, early returns and exceptions included. It is declared
    // before the progress window, so on leaving the scope the progress window goes first and the
    // controls come back after it. The closing messages are shown while the window is still
    // locked.
    struct Ac {
        frmMaliye* w;
        ~Ac() { w->kilitle(false); }
    } ac{this};

    // The progress window stands until the transfer file is on disk; the closing messages come after it.
    std::optional<ui::Ilerleme> ilerleme;
    ilerleme.emplace(QString::fromUtf8("Maliye dosyası hazırlanıyor: dönemin kayıtları seçiliyor"));
    MaliyeSonuc s;
    QString neden;
    bool oldu = false;
    try {
        const db::RecordsetPtr secim = secimiOku(istek, *ilerleme);
        const long n = secim->recordCount();
        ilerleme->metin(QString::fromUtf8("Maliye dosyası hazırlanıyor: %1 kayıt yazılıyor").arg(SayiBicim(double(n), 0)));
        // The row count becomes known once the selection is filled, so the total is set here,
        // before the writer's callback begins reporting steps against it.
        ilerleme->toplam(n);
        s = MaliyeDosyasiYaz(
            db::Baglanti(), secim, istek,
            [&](long yazilan) {
                lblMesaj->setText(QStringLiteral("Aktarılan Kayıt: ") + SayiBicim(double(yazilan), 0));
                ilerleme->adim(yazilan);
            },
            kurEksikUyar);
        oldu = true;
    } catch (const db::Error& e) {
        neden = e.description();
    } catch (const MaliyeHatasi& e) {
        neden = e.neden;
    }
    // Both kinds of failure land here with their reason, before this handler has written either
    // file. The grid keeps the result of the previous run.
    if (!oldu) {
        ilerleme.reset();
        lblMesaj->setText(QString::fromUtf8(kYazilmadi));
        hata(neden);
        return;
    }

    // The transfer file first: when it cannot be written the last good one stays and nothing
    // else changes. The error file follows it before the progress window goes; its failure is
    // told after the list of the faulty numbers.
    ilerleme->metin(QString::fromUtf8("Maliye dosyası kaydediliyor"));
    const QString dosya = ui::homeFile(ui::kMaliyeDosyasi);
    // The bytes are taken from the result on the worker thread, so the result must not be changed
    // until the call returns.
    const bool yazildi = ayricaYaz(dosya, [&] { return s.xml; }, neden, *ilerleme);
    const QString hataDosyasi = ui::homeFile(ui::kHataliKayitDosyasi);
    QString hataNedeni;
    // True also when no error file was due: the transfer file failed, or there are no faulty
    // records. The later complaint therefore appears just for a write that was tried and failed.
    const bool hatalarYazildi = !yazildi || s.hatalar.isEmpty()
                                || ayricaYaz(hataDosyasi, [&] { return MaliyeHataDosyasi(s.hatalar); }, hataNedeni,
                                             *ilerleme);
    ilerleme.reset();
    if (!yazildi) {
        lblMesaj->setText(QString::fromUtf8(kYazilmadi));
        yazilamadi(dosya, neden);
        return;
    }
    if (!s.hatalar.isEmpty()) {
        QString metin;
        for (const QString& h : s.hatalar)
            metin += h + QStringLiteral("\r\n");
        ui::MsgBox(metin, ui::Buttons::Ok, ui::Icon::None);
        if (!hatalarYazildi)
            yazilamadi(hataDosyasi, hataNedeni);
    }

    if (s.satirSayisi > 0) {
        // The window keeps its own hold on the selection, since the result it came from ends with
        // this function.
        secim_ = s.secim;
        DataGrid1->setDataSource(secim_);
        // Column settings are applied after the data source is set, because they go by the number
        // of columns the grid then has.
        GridAyarla();
        DataGrid1->setVisible(true);
        cmdCSV->setVisible(true);
    } else {
        // A run without rows also clears the previous run's grid, so old records are not taken for
        // the new result.
        DataGrid1->setDataSource(nullptr);
        secim_.reset();
        DataGrid1->setVisible(false);
        cmdCSV->setVisible(false);
    }
    lblMesaj->setText(s.mesaj);

    // The closing message says where the file is, and whether anything could open it.
    QString yer = QStringLiteral("\r\nDosya: ") + dosya;
    if (!ui::openFile(dosya))
        yer += QString::fromUtf8("\r\nDosyayı açacak bir uygulama başlatılamadı.");
    // A run with a missing rate is not ready to send.
    if (s.eksikKur > 0) {
        // The transfer file has been saved and opened by now even with rates missing; what changes
        // is that the instructions for sending it are replaced by this warning.
        ui::MsgBox(QString::fromUtf8(kKurEksik) + yer, ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("UYARI"));
        return;
    }
    ui::MsgBox(QStringLiteral("Arka Planda Açılmış Olan Notepad Uygulmasında XML Dosyası Bulunmaktadır.\r\n"
                              "Dosyayı Farklı Kaydet (Save As) yapın ve Kodlama (Encoding) olarak UTF-8 i seçin.\r\n"
                              "Bu işlemden sonra Dosya CD ye yazılarak Maliye ye gönderilmeye hazır olacaktır")
                   + yer,
               ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("DİKKAT"));
}

void frmMaliye::GridAyarla()
{
    struct Kolon {
        const char* baslik;
        int genislik;   // 0: hidden
    };
    // Matched to the selection's columns by position, so a column added or moved in the statement
    // must be moved here too. Zero width hides a column, as with positions 1 and 9 to 18.
    static const Kolon kolonlar[24] = {
        {"Vergi No", 1000}, {"", 0},          {"Soyadı", 1500}, {"Adı", 1500},   {"Baba Adı", 1500},
        {"Adres", 1500},    {"İlçe", 900},    {"P Kod", 600},   {"İl", 900},     {"", 0},
        {"", 0},            {"", 0},          {"", 0},          {"", 0},         {"", 0},
        {"", 0},            {"", 0},          {"", 0},          {"", 0},         {"Tarih", 1000},
        {"Tutar", 1200},    {"Faiz Tutar", 1200}, {"Seri", 750}, {"No", 1000},
    };
    for (int i = 0; i < 24 && i < DataGrid1->columnCount(); ++i) {
        if (kolonlar[i].genislik > 0)
            DataGrid1->setColumnWidthTwips(i, kolonlar[i].genislik);
        else
            DataGrid1->setColumnVisible(i, false);
        // An empty caption leaves the grid's own caption in place.
        if (*kolonlar[i].baslik)
            DataGrid1->setColumnCaption(i, QString::fromUtf8(kolonlar[i].baslik));
    }
    // Positions 20 and 21 are the two amounts in the table above, and must follow it if columns
    // move.
    for (int i : {20, 21}) {
        DataGrid1->setColumnFormat(i, QStringLiteral("#,###"));
        DataGrid1->setColumnAlignment(i, ui::GridAlign::Right);
    }
}

void frmMaliye::cmdCSV_Click()
{
    // The export takes the records from the grid, so it covers the run now on display rather than
    // what the period boxes say.
    db::RecordsetPtr rs = DataGrid1->dataSource();
    if (!rs)
        return;
    const bool yazildi = yaz(ui::kMaliyeKontrolDosyasi, MaliyeKontrolDosyasi(*rs));
    // The grid shares this recordset, so it is put back on the first record after the export,
    // whether or not the file was written.
    rs->moveFirst();
    if (yazildi)
        ui::MsgBox(QString::fromUtf8("Kontrol dosyası kaydedildi: ") + ui::homeFile(ui::kMaliyeKontrolDosyasi),
                   ui::Buttons::Ok, ui::Icon::Information);
}
