#pragma once

#include "dovrel/core/wifiqr/WiFiQRConfiguration.h"

#include <QObject>
#include <QString>

#include <string>

namespace dovrel {

class StudioSession;

// The Wi-Fi page's form and its code. The password stays in memory only; the preview holds it
// in clear, so the page masks it itself.
class WiFiQRViewModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString wifiSSID READ wifiSSIDText WRITE setWifiSSIDText NOTIFY wifiSSIDChanged)
    Q_PROPERTY(QString wifiPassword READ wifiPasswordText WRITE setWifiPasswordText NOTIFY
                   wifiPasswordChanged)
    // A WiFiSecurityType raw value ("WPA", "WEP", "nopass").
    Q_PROPERTY(QString wifiSecurity READ wifiSecurityText WRITE setWifiSecurityText NOTIFY
                   wifiSecurityChanged)
    Q_PROPERTY(bool wifiHidden READ wifiHidden WRITE setWifiHidden NOTIFY wifiHiddenChanged)
    Q_PROPERTY(bool wifiShowPassword READ wifiShowPassword WRITE setWifiShowPassword NOTIFY
                   wifiShowPasswordChanged)
    Q_PROPERTY(QString wifiPayloadPreview READ wifiPayloadPreviewText NOTIFY wifiPayloadChanged)

  public:
    explicit WiFiQRViewModel(StudioSession& session, QObject* parent = nullptr);

    WiFiQRConfiguration wifiConfiguration() const { return wifi_; }
    // The code's payload; empty while the network has no name.
    std::string wifiPayloadPreview() const;
    void setWifiSecurity(WiFiSecurityType security);
    // Refuses a blank name or a payload too long for a code, each with its own error toast.
    Q_INVOKABLE void saveWiFiQRAsPNG();

    QString wifiSSIDText() const;
    void setWifiSSIDText(const QString& ssid);
    QString wifiPasswordText() const;
    void setWifiPasswordText(const QString& password);
    QString wifiSecurityText() const;
    void setWifiSecurityText(const QString& security);
    bool wifiHidden() const { return wifi_.isHidden; }
    void setWifiHidden(bool hidden);
    bool wifiShowPassword() const { return wifiShowPassword_; }
    void setWifiShowPassword(bool show);
    QString wifiPayloadPreviewText() const;

  signals:
    void wifiSSIDChanged();
    void wifiPasswordChanged();
    void wifiSecurityChanged();
    void wifiHiddenChanged();
    void wifiShowPasswordChanged();
    // The preview follows every change of the form.
    void wifiPayloadChanged();

  private:
    StudioSession& session_;
    WiFiQRConfiguration wifi_;
    bool wifiShowPassword_ = false;
};

}  // namespace dovrel
