#include "reports/frmMusteriDurum.h"

#include "core/Genel.h"
#include "platform/Controls.h"
#include "platform/Grid.h"
#include "platform/Windows.h"
#include "reports/MusteriDurum.h"
#include "reports/RaporOrtak.h"

#include <QHeaderView>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QShowEvent>

#include <algorithm>
#include <memory>
#include <cmath>

namespace {

std::vector<ui::GridColumn> kolonlar()
{
    using ui::GridAlign;
    const char* adet = "#.##0";
    const char* para = "#.##0,00";
    std::vector<ui::GridColumn> k = {
        Kolon("MusteriNo", "MusteriNo", 915, "", GridAlign::Left, false),
        Kolon("Musteri", "Müşteri", 2505, "", GridAlign::Left),
        Kolon("ToplamBelge", "Belge", 615, adet, GridAlign::Right),
        Kolon("ToplamTutar", "Tutar", 1395, para, GridAlign::Right),
        Kolon("Tahsil", "Tahsil", 1395, para, GridAlign::Right),
        Kolon("TahsilAdet", "Adet", 615, adet, GridAlign::Right),
        Kolon("Risk", "Risk", 1395, para, GridAlign::Right),
        Kolon("RiskAdet", "Adet", 615, adet, GridAlign::Right),
        Kolon("Batak", "K Sız", 1395, para, GridAlign::Right),
        Kolon("BatakAdet", "Adet", 615, adet, GridAlign::Right),
        Kolon("OrtalamaMeblag", "Ort. Tutar", 1395, para, GridAlign::Right),
        Kolon("OrtalamaGun", "Ort. Gün", 615, para, GridAlign::Right),
    };
    // Counts and an average term in days, not amounts.
    for (ui::GridColumn& c : k)
        if (c.format == QLatin1String(adet))
            c.typical = QStringLiteral("99.999");
    k.back().typical = QStringLiteral("999,99");
    return k;
}

} // namespace

frmMusteriDurum::frmMusteriDurum(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmMusteriDurum"));
    setWindowTitle(QStringLiteral("Müşteri Cari Raporu"));
    ArkaPlan(this, 0, 128, 0);
    DataGrid1 = ui::named<ui::DataGrid>(this, "DataGrid1");
    DataGrid1->setColumns(kolonlar());
    cmdExit = ui::named<QPushButton>(this, "cmdExit", QStringLiteral("&Çıkış"));
    cmdExit->setAutoDefault(false);
    cmdExit->resize(ui::twipsToPixels(1095), ui::twipsToPixels(375));
    connect(cmdExit, &QPushButton::clicked, this, [this] { close(); });
    // Always descending; a second click keeps the order. The first rows alone are never
    // sorted as if they were the list: the click waits for the whole one.
    connect(DataGrid1, &ui::DataGrid::headerClicked, this, [this](int k) {
        if (k < 0 || k >= DataGrid1->columnCount())
            return;
        if (rs_)
            siraliGoster(k);
        else
            bekleyenSira_ = k;
    });
}

frmMusteriDurum::~frmMusteriDurum()
{
    ilkOku_.stop();
    oku_.stop();
    DataGrid1->setDataSource(nullptr);
}

void frmMusteriDurum::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (yuklendi_)
        return;
    yuklendi_ = true;
    Form_Load();
}

void frmMusteriDurum::Form_Load()
{
    FormOrtala(this, int16_t(std::clamp(ui::innerHeightTwips() - 400, 0, 32767)),
               int16_t(std::clamp(ui::innerWidthTwips() - 400, 0, 32767)));
    // Nearly as tall as the frame, the centring puts the title bar above the client area's
    // top, where it cannot be reached: the window starts at the top instead.
    if (auto* cerceve = qobject_cast<QMdiSubWindow*>(parentWidget()); cerceve && cerceve->y() < 0)
        cerceve->move(cerceve->x(), 0);
    Form_Resize();
    // The figures need every document: the pass runs off the window thread, which stays
    // free meanwhile. Before it a reader brings the first screen's rows from the few
    // customers they need (run alone, it has them sooner); the whole list then replaces
    // them where the operator stands. Closing the window stops either.
    auto ilk = std::make_shared<db::RecordsetPtr>();
    const QDate bugun = Bugun();
    const int adet = ekranSatiri();
    try {
        ilkOku_.start(
            db::Baglanti(), [ilk, bugun, adet](sqlite3* h) { *ilk = MusteriDurumIlkSatirlar(h, bugun, adet); },
            [this, ilk, bugun](const QString& hata) {
                if (!hata.isEmpty()) {
                    RaporHatasi(db::Error(hata));
                    return;
                }
                DataGrid1->setDataSource(*ilk);
                butunuOku(bugun);
            });
    } catch (const db::Error& e) {
        RaporHatasi(e);
    }
}

void frmMusteriDurum::butunuOku(const QDate& bugun)
{
    auto sonuc = std::make_shared<db::RecordsetPtr>();
    try {
        oku_.start(
            db::Baglanti(), [sonuc, bugun](sqlite3* h) { *sonuc = MusteriDurumOku(h, bugun); },
            [this, sonuc](const QString& hata) {
                if (!hata.isEmpty()) {
                    DataGrid1->setDataSource(nullptr);
                    RaporHatasi(db::Error(hata));
                    return;
                }
                rs_ = *sonuc;
                if (bekleyenSira_ >= 0)
                    siraliGoster(bekleyenSira_);
                else
                    DataGrid1->swapDataSource(rs_);
            });
    } catch (const db::Error& e) {
        DataGrid1->setDataSource(nullptr);
        RaporHatasi(e);
    }
}

// The rows the grid shows at its present height, and one partly shown.
int frmMusteriDurum::ekranSatiri() const
{
    const int satir = std::max(DataGrid1->verticalHeader()->defaultSectionSize(), 1);
    return std::max(DataGrid1->height() - DataGrid1->horizontalHeader()->sizeHint().height(), 0) / satir + 1;
}

void frmMusteriDurum::siraliGoster(int kolon)
{
    bekleyenSira_ = -1;
    rs_->sort(DataGrid1->fieldName(kolon), false);
    if (DataGrid1->dataSource() != rs_)
        DataGrid1->setDataSource(rs_);
}

int frmMusteriDurum::KolonGenisligi() const
{
    double s = 0;
    for (int k = 0; k < DataGrid1->columnCount(); ++k)
        s = std::nearbyint(s + DataGrid1->column(k).widthTwips);
    return int(s);
}

void frmMusteriDurum::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

void frmMusteriDurum::Form_Resize()
{
    auto* cerceve = qobject_cast<QMdiSubWindow*>(parentWidget());
    // A minimised or maximised window takes no new width.
    if (cerceve && (cerceve->isMinimized() || cerceve->isMaximized()))
        return;
    if (!cerceve && (isMinimized() || isMaximized()))
        return;
    const int s = KolonGenisligi();
    if (ui::pixelsToTwips(width()) > s) {
        QWidget* dis = cerceve ? static_cast<QWidget*>(cerceve) : this;
        const int fark = dis->width() - width();   // the frame's borders
        dis->resize(std::max(ui::twipsToPixels(s + 50), fark), dis->height());
    }
    const int ic = ui::pixelsToTwips(width());
    const int icYuk = ui::pixelsToTwips(height());
    const int dugmeGen = ui::pixelsToTwips(cmdExit->width());
    const int dugmeYuk = ui::pixelsToTwips(cmdExit->height());
    // Never a negative size or place: a window smaller than its margins shows what fits.
    DataGrid1->setGeometry(ui::twipsToPixels(30), ui::twipsToPixels(30), ui::twipsToPixels(std::max(ic - 50, 0)),
                           ui::twipsToPixels(std::max(icYuk - 100 - dugmeYuk, 0)));
    cmdExit->move(ui::twipsToPixels(std::max(ic - dugmeGen - 100, 0)),
                  ui::twipsToPixels(std::max(icYuk - dugmeYuk - 50, 0)));
}
