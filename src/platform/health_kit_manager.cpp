#include "platform/health_kit_manager.h"

namespace ztl {

namespace {

class UnavailableHealthStore final : public HealthKitManager {
public:
    Connection connection() const override { return Connection::Unavailable; }
    void readAvgHeartRate(const QDateTime&, const QDateTime&, QObject* context, Reading done) override
    {
        answerLater(context, std::move(done), std::nullopt);
    }
    void readActiveEnergy(const QDateTime&, const QDateTime&, QObject* context, Reading done) override
    {
        answerLater(context, std::move(done), std::nullopt);
    }
    void readLatestWeight(QObject* context, Reading done) override { answerLater(context, std::move(done), std::nullopt); }
};

} // namespace

HealthKitManager& HealthKitManager::unavailable()
{
    static UnavailableHealthStore store;
    return store;
}

} // namespace ztl
