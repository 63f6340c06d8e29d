#include "TrainingScene.h"

#include "PlaceholderLayer.h"

zw::Scene* TrainingScene::createScene(int trainingIndex) {
    return PlaceholderLayer::createScene("Training", "TrainingScene " + std::to_string(trainingIndex));
}
