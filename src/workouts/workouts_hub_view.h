#pragma once

#include "workouts/workouts_hub_controller.h"

#include <QAbstractButton>
#include <QPointer>
#include <QWidget>

class QVBoxLayout;

namespace ztl {

// An entry card of the hub: the symbol on a tinted tile, the title and the line under it, a
// chevron; the whole card is one button.
class HubCard : public QAbstractButton {
    Q_OBJECT
public:
    HubCard(const QString& icon, const QString& title, const QString& message, QWidget* parent = nullptr);
    QString message() const { return m_message; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void setMessage(const QString& message);
    // The look of the partner card differs: white on a gradient.
    virtual bool onGradient() const { return false; }
    int cardMinimumHeight() const { return onGradient() ? 84 : 92; }

private:
    QString m_icon;
    QString m_message;
};

// The card of training with a partner, counting what waits there each time it is shown.
class PartnersPromoCard : public HubCard {
    Q_OBJECT
public:
    explicit PartnersPromoCard(Services& services, QWidget* parent = nullptr);
    PartnersPromoController& controller() const { return *m_controller; }

protected:
    bool onGradient() const override { return true; }
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    PartnersPromoController* m_controller;
};

// The first screen of the client side's workouts tab: a column of entry cards, rebuilt when
// the signed-in user or the mode changes.
class WorkoutsHubView : public QWidget {
    Q_OBJECT
public:
    explicit WorkoutsHubView(Services& services, QWidget* parent = nullptr);

    // The mode switch cards, placed first while the account may switch; the hub owns them.
    void setModeSwitch(QWidget* cards);
    const QList<HubEntry>& entries() const { return m_entries; }

signals:
    void partnersRequested();
    void freeWorkoutRequested();
    void listRequested(ztl::WorkoutsListFlags flags);

private:
    void rebuild();

    Services& m_services;
    QVBoxLayout* m_column;
    QPointer<QWidget> m_modeSwitch;
    QList<HubEntry> m_entries;
    QList<QWidget*> m_cards;
};

} // namespace ztl
