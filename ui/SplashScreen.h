#pragma once
// The window shown while the program starts: borderless, the size of its picture, centred on
// the screen, from before the data files load until the main window is made. It shows
// nothing but its picture, which the program draws itself.
#include <QPixmap>
#include <QWidget>

namespace aerotrace {

class TSplashScreenForm : public QWidget {
  public:
    static constexpr int kWidth = 478;
    static constexpr int kHeight = 293;

    explicit TSplashScreenForm(const QString& variant = QString());
    // Shows the window centred on the primary screen and lets it paint before start-up
    // goes on.
    void showAndPaint();
    const QPixmap& picture() const { return picture_; }

  protected:
    void paintEvent(QPaintEvent*) override;

  private:
    QPixmap picture_;
};

// The splash picture: range rings around a receiver with a few aircraft, the name, and the
// build ("small", "big") when given.
QPixmap splashPicture(const QString& variant);

}  // namespace aerotrace
