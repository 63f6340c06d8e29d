def build(root, work, only="", optimise=None):
    pass
