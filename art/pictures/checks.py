def run_all(root, pictures):
    pass
