#pragma once

#include "partners/partners_logic.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

class QLabel;

namespace ztl {

struct Services;

namespace partners {

// How long the banner waits: after each answer before the next request, and how long the
// plan-changed notice stays.
struct BannerTiming {
    int pollMs = 15'000;
    int noticeMs = 10'000;
};

// The poll of one joint workout's status: one request at a time, the next one `pollMs` after
// the previous one ended; failures change nothing. A new run (start after stop) forgets the
// last revision.
class BannerController : public QObject {
    Q_OBJECT
public:
    BannerController(Services& services, qint64 sharedID, std::function<void()> onPlanChanged,
                     BannerTiming timing = {}, QObject* parent = nullptr);

    const std::optional<SharedStatus>& status() const { return m_status; }
    bool notice() const { return m_notice; }
    bool running() const { return m_run != nullptr; }
    QString text() const;

    void start();
    void stop();

signals:
    void changed();

private:
    void poll();

    Services& m_services;
    qint64 m_sharedID;
    std::function<void()> m_onPlanChanged;
    BannerTiming m_timing;
    std::optional<SharedStatus> m_status;
    bool m_notice = false;
    // One run of the loop: its requests and waits end with it.
    QPointer<QObject> m_run;
    RevisionWatch m_revisions;
};

// The banner: the partner's progress, or the notice of a changed plan on a success tint.
class SharedPartnerBanner : public QWidget {
    Q_OBJECT
public:
    SharedPartnerBanner(Services& services, qint64 sharedID, std::function<void()> onPlanChanged,
                        BannerTiming timing = {}, QWidget* parent = nullptr);
    BannerController& controller() const { return *m_controller; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void render();

    BannerController* m_controller;
    QLabel* m_icon;
    QLabel* m_text;
};

} // namespace partners
} // namespace ztl
