#pragma once

#include <QColor>
#include <QObject>

namespace dovrel {

// The colours the frame's QML reads, taken from the design system's token table: the glass
// surfaces and texts, the status colours, and the deep-violet palette of the Studio.
class StudioDesignTokens : public QObject {
    Q_OBJECT
    Q_PROPERTY(QColor accent MEMBER accent_ CONSTANT)
    Q_PROPERTY(QColor groundTop MEMBER groundTop_ CONSTANT)
    Q_PROPERTY(QColor groundMiddle MEMBER groundMiddle_ CONSTANT)
    Q_PROPERTY(QColor groundBottom MEMBER groundBottom_ CONSTANT)
    Q_PROPERTY(QColor surface1 MEMBER surface1_ CONSTANT)
    Q_PROPERTY(QColor surface2 MEMBER surface2_ CONSTANT)
    Q_PROPERTY(QColor borderSubtle MEMBER borderSubtle_ CONSTANT)
    Q_PROPERTY(QColor textPrimary MEMBER textPrimary_ CONSTANT)
    Q_PROPERTY(QColor textSecondary MEMBER textSecondary_ CONSTANT)
    Q_PROPERTY(QColor textMuted MEMBER textMuted_ CONSTANT)
    Q_PROPERTY(QColor warning MEMBER warning_ CONSTANT)
    Q_PROPERTY(QColor danger MEMBER danger_ CONSTANT)

  public:
    explicit StudioDesignTokens(QObject* parent = nullptr);

  private:
    QColor accent_;
    QColor groundTop_;
    QColor groundMiddle_;
    QColor groundBottom_;
    QColor surface1_;
    QColor surface2_;
    QColor borderSubtle_;
    QColor textPrimary_;
    QColor textSecondary_;
    QColor textMuted_;
    QColor warning_;
    QColor danger_;
};

}  // namespace dovrel
