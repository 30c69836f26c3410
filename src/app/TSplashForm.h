#pragma once

#include <QWidget>

namespace zuva {

// The splash screen shown while the windows are being created.
class TSplashForm : public QWidget
{
    Q_OBJECT
public:
    explicit TSplashForm(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace zuva
