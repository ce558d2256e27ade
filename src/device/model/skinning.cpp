#include "device/model/skinning.h"

#include "device/model/mesh.h"
#include "foundation/system/system_report.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace {

class worker_pool_t {
public:
    explicit worker_pool_t(int count) {
        for (int index = 0; index < count; ++index) {
            threads_.emplace_back([this](std::stop_token stop) { SkinningWorker(stop); });
        }
    }

    [[nodiscard]] int size() const { return static_cast<int>(threads_.size()); }

    /// Takes the place of an earlier request for the container that no worker has begun.
    void add(D3DMesh& container, std::vector<math::matrix_t> bones) {
        {
            const std::lock_guard lock(mutex_);
            if (const auto waiting = std::ranges::find(queue_, &container, &job_t::container);
                waiting != queue_.end()) {
                waiting->bones = std::move(bones);
            } else {
                queue_.push_back({&container, std::move(bones)});
            }
        }
        work_arrived_.notify_one();
    }

    void wait() {
        std::unique_lock lock(mutex_);
        all_done_.wait(lock, [this] { return queue_.empty() && in_progress_.empty(); });
    }

private:
    struct job_t {
        D3DMesh* container = nullptr;
        std::vector<math::matrix_t> bones;
    };

    /// A request for a container that is being skinned waits; the worker that finishes it will come upon it.
    auto next_job() {
        return std::ranges::find_if(
            queue_, [this](const job_t& job) { return std::ranges::count(in_progress_, job.container) == 0; });
    }

    void SkinningWorker(std::stop_token stop) {
        std::unique_lock lock(mutex_);
        while (work_arrived_.wait(lock, stop, [this] { return next_job() != queue_.end(); })) {
            const auto next = next_job();
            const job_t job = std::move(*next);
            queue_.erase(next);
            in_progress_.push_back(job.container);

            lock.unlock();
            job.container->UpdateSkin(job.bones);
            lock.lock();

            std::erase(in_progress_, job.container);
            if (queue_.empty() && in_progress_.empty()) {
                all_done_.notify_one();
            }
        }
    }

    std::mutex mutex_;
    std::condition_variable_any work_arrived_;
    std::condition_variable all_done_;
    std::deque<job_t> queue_;
    std::vector<D3DMesh*> in_progress_;
    /// Last, so that the threads have ended before anything that they use goes.
    std::vector<std::jthread> threads_;
};

int batch_depth = 0;
/// Not empty exactly while work is pending.
std::vector<std::shared_ptr<const void>> held_owners;
std::unique_ptr<worker_pool_t> pool;

} // namespace

skinning_batch_t::skinning_batch_t() {
    ++batch_depth;
}

skinning_batch_t::~skinning_batch_t() {
    if (--batch_depth == 0) {
        D3DMesh_RunSkinning();
    }
}

void request_skinning(D3DMesh& container, std::shared_ptr<const void> owner) {
    if (!container.is_skinned()) {
        return;
    }
    if (batch_depth == 0) {
        container.SkinNow();
        return;
    }
    if (!pool) {
        pool = std::make_unique<worker_pool_t>(skinning_worker_count(SystemInformation().physical_cores));
    }
    held_owners.push_back(std::move(owner));
    pool->add(container, container.BoneMatrices());
}

void D3DMesh_RunSkinning() {
    if (!held_owners.empty()) {
        pool->wait();
        // Emptied first, because an owner that goes now may call here again.
        const auto owners = std::exchange(held_owners, {});
    }
}

void stop_skinning_workers() {
    D3DMesh_RunSkinning();
    pool.reset();
}

int running_skinning_workers() {
    return pool ? pool->size() : 0;
}
