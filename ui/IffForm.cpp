/*
 * Shows the interrogator timeline kept by an `IffTimeline`: its picture and three text read-outs
 * below it. Replies, left presses and mouse moves each change the timeline first and then call
 * `showTimeline`, which copies the texts into the labels and asks for a repaint. `IffPicture` only
 * paints the image and passes on x positions; it holds no state of the measurement.
 */
#include "ui/IffForm.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <functional>

#include "station/Station.h"

namespace aerotrace {

namespace {

// `iffImage`: paints the timeline's picture 1:1 and hands the mouse's x to it.
class IffPicture : public QWidget {
  public:
    // Keeps a reference, not a copy, so each repaint shows what has been drawn into the image
    // since. The image has to stay alive and keep its size, which is read only here.
    IffPicture(const QImage& image, std::function<void(int)> down, std::function<void(int)> move,
               QWidget* parent)
        : QWidget(parent), image_(image), down_(std::move(down)), move_(std::move(move)) {
        setFixedSize(image.size());
        setMouseTracking(true);  // the read-outs follow the mouse without a button held
        setCursor(Qt::CrossCursor);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.drawImage(0, 0, image_);
    }
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton) down_(event->position().toPoint().x());
    }
    void mouseMoveEvent(QMouseEvent* event) override { move_(event->position().toPoint().x()); }

  private:
    const QImage& image_;
    std::function<void(int)> down_, move_;
};

QString text(const std::string& s) {
    return QString::fromLatin1(s.data(), qsizetype(s.size()));
}

}  // namespace

TiffForm::TiffForm(Station& station, QWidget* parent)
    : QWidget(parent, Qt::Window), timeline_(station.clock) {
    setWindowTitle(QStringLiteral("IFF-Timeline"));
    setFixedSize(1242, 325);
    picture_ = new IffPicture(
        timeline_.iffImage(),
        [this](int x) {
            timeline_.iffImageMouseDown(x);
            showTimeline();
        },
        [this](int x) {
            timeline_.iffImageMouseMove(x);
            showTimeline();
        },
        this);
    picture_->setObjectName(QStringLiteral("iffImage"));
    picture_->move(21, 16);
    const auto label = [this](const char* name, int x) {
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(name));
        l->setGeometry(x, 16 + IffTimeline::kHeight + 24, 300, 20);
        return l;
    };
    startLabel_ = label("startLabel", 21);
    jetztLabel_ = label("jetztLabel", 421);
    rpmLabel_ = label("rpmLabel", 821);
    // Comes last because `showTimeline` writes to all three labels, which must exist by then.
    showTimeline();
}

TiffForm::~TiffForm() = default;

// The slot is ignored; the timeline gets only the code and the colour.
void TiffForm::add(int code, int /*slot*/, uint32_t colour) {
    timeline_.AddTimelineEvent(code, colour);
    showTimeline();
}

void TiffForm::ToolButton18Click() {
    show();
    raise();
    timeline_.ResetTimeline(false);
    showTimeline();
}

void TiffForm::showTimeline() {
    startLabel_->setText(text(timeline_.startText()));
    jetztLabel_->setText(text(timeline_.jetztText()));
    rpmLabel_->setText(text(timeline_.rpmText()));
    // Only queues a repaint, so many replies between two paints cost one drawing of the picture.
    picture_->update();
}

}  // namespace aerotrace
