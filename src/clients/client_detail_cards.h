#pragma once

#include "clients/client_detail_controller.h"
#include "models/trainer_client.h"

#include <QFrame>

#include <functional>

class QVBoxLayout;

namespace ztl::clients {

// What the cards ask of their screen.
struct CardActions {
    std::function<void()> newWorkout;
    std::function<void()> existingWorkout;
    std::function<void(const Workout&)> openWorkout;
    std::function<void(qint64 workoutID, const QString& title)> coachMode;
    std::function<void(const WeightMeasurement&)> editWeight;
    std::function<void(const BodyMeasurement&)> editBody;
    std::function<void(qint64 id, MeasurementType type)> remove;
};

// A card of the client's column: a heading with its symbol, then its rows.
class ClientCard : public QFrame {
    Q_OBJECT
public:
    ClientCard(const QString& objectName, QWidget* parent);
    QVBoxLayout* column() const { return m_column; }
    void addHeading(const QString& symbol, const QString& title);

private:
    QVBoxLayout* m_column;
};

// The seven cards in their order; a card not shown for this reply gives null. Without a reply
// only the workouts and weights cards show, with their empty texts.
QList<QWidget*> clientDetailCards(const std::optional<ClientDetailResponse>& data, const CardActions& actions, QWidget* parent);

} // namespace ztl::clients
