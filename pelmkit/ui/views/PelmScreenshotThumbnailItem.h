#pragma once

#include <QByteArray>
#include <QImage>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace pelm {

// A feedback attachment's preview: the image data decoded once, under an allocation cap, and
// drawn scaled to fill the item. Data that does not decode draws nothing.
class PelmScreenshotThumbnailItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(ScreenshotThumbnail)
    Q_PROPERTY(QByteArray imageData READ imageData WRITE setImageData NOTIFY imageDataChanged)
    Q_PROPERTY(bool decoded READ decoded NOTIFY imageDataChanged)

  public:
    explicit PelmScreenshotThumbnailItem(QQuickItem* parent = nullptr);

    QByteArray imageData() const { return data_; }
    void setImageData(const QByteArray& data);
    bool decoded() const { return !image_.isNull(); }

    void paint(QPainter* painter) override;

  signals:
    void imageDataChanged();

  private:
    QByteArray data_;
    QImage image_;
};

}  // namespace pelm
