/*
 * Moves a skinned puppet and checks that its vertices follow, whether skinning is done at once or
 * by worker threads. Outside a batch, queueing does the work before it returns; inside one,
 * workers do it, and a read of the mesh or the end of the batch waits for them.
 */
#include "device/model/object.h"
#include "device/model/skinning.h"
#include "device/support/x_models.h"
#include "platform/support/near.h"

namespace {

using test::IsAt;

struct Skinning : testing::Test {
    Skinning() { D3DObject::Create(test::write_model("puppet.x", test::x_puppet()), puppet); }
    ~Skinning() override { D3DObject_Shutdown(); }

    static D3DMesh& square(const D3DObject& object) { return *object.root()->containers.at(0); }

    static void move_and_queue(D3DObject& object, float x) {
        object.PlaceFrames(math::matrix_t::translation({x, 0, 0}));
        object.QueueSkinning(square(object));
    }

    std::shared_ptr<D3DObject> puppet;
};

TEST_F(Skinning, PoolLeavesOneCoreFreeWithinItsLimits) {
    // The count is the cores less one, held between 2 and 8, so 0 cores also gives 2.
    for (const auto& [cores, workers] : {std::pair{0, 2}, {2, 2}, {3, 2}, {4, 3}, {8, 7}, {9, 8}, {16, 8}}) {
        EXPECT_EQ(skinning_worker_count(cores), workers) << cores;
    }
}

TEST_F(Skinning, OutsideABatchItIsDoneAtOnceWithoutThreads) {
    move_and_queue(*puppet, 5);
    EXPECT_EQ(running_skinning_workers(), 0);
    // Vertex 0 starts at x = -1, so a move by 5 puts it at 4.
    EXPECT_THAT(square(*puppet).mesh().vertices[0].position, IsAt(4, 1, 0));
}

TEST_F(Skinning, WorkersLeaveEveryMeshInItsLatestPose) {
    std::vector<std::shared_ptr<D3DObject>> crowd(32);
    std::ranges::generate(crowd, [this] { return puppet->Duplicate(); });
    for (int frame = 0; frame < 40; ++frame) {
        {
            const skinning_batch_t batch;
            for (const auto& figure : crowd) {
                // Queued twice on purpose: the second pose has to win, and a leftover of the first
                // would show near x = -101.
                move_and_queue(*figure, -100);
                move_and_queue(*figure, static_cast<float>(frame));
            }
            if (frame % 4 == 0) {
                EXPECT_THAT(square(*crowd.back()).mesh().vertices[0].position, IsAt(frame - 1, 1, 0))
                    << "a reader waits";
            }
        }
        for (const auto& figure : crowd) {
            ASSERT_THAT(square(*figure).mesh().vertices[0].position, IsAt(frame - 1, 1, 0));
            // Once the batch has ended the queue must hold no pointer to the figure.
            ASSERT_EQ(figure.use_count(), 1);
        }
        EXPECT_GE(running_skinning_workers(), 2);
        // Stopping the workers half way makes the next frame's batch start them again.
        if (frame == 20) {
            stop_skinning_workers();
            EXPECT_EQ(running_skinning_workers(), 0);
        }
    }
}

TEST_F(Skinning, QueuedObjectLivesUntilTheMainThreadHasWaited) {
    const std::weak_ptr<D3DObject> watched = puppet;
    {
        const skinning_batch_t batch;
        move_and_queue(*puppet, 1);
        // The queue now holds the last pointer, so the object goes when the batch ends and not
        // before.
        puppet.reset();
        EXPECT_FALSE(watched.expired());
    }
    EXPECT_TRUE(watched.expired());
}

} // namespace
